#!/usr/bin/env bash
# Copies the baked assets the game reads into the folder the page's data package is made from.
#   stage-assets.sh HOST_ASSETS STAGED
set -euo pipefail
src="${1:?host asset folder}"
dst="${2:?staging folder}"
rm -rf "$dst"
mkdir -p "$dst"
# The contact sheet, the manifest and the licences are never read by the game.
(cd "$src" && find . -type f ! -name contact_sheet.png ! -name manifest.json ! -path './licenses/*' -print0) |
  while IFS= read -r -d '' f; do
    mkdir -p "$dst/$(dirname "$f")"
    cp "$src/$f" "$dst/$f"
  done
