#!/usr/bin/env bash
# Copies the baked assets the game reads into the folder the page's data package is made from,
# made smaller for the download: colour pictures reduced to a palette of at most 256 colours
# where that keeps them looking the same (pngquant's quality floor), sounds as MP3 (every phone
# browser decodes it).
#   stage-assets.sh HOST_ASSETS STAGED
set -euo pipefail
src="${1:?host asset folder}"
dst="${2:?staging folder}"
for tool in pngquant lame; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "stage-assets: $tool is missing: scripts/setup.sh installs it" >&2
    exit 1
  fi
done
# One thread a picture: its threads only spin on pictures this small.
export OMP_NUM_THREADS=1
rm -rf "$dst"
mkdir -p "$dst"
# The contact sheet, the manifest and the licences are never read by the game (the licences
# are served beside the page).
(cd "$src" && find . -type f ! -name contact_sheet.png ! -name manifest.json ! -path './licenses/*' -print0) |
  while IFS= read -r -d '' f; do
    mkdir -p "$dst/$(dirname "$f")"
    case "$f" in
      *.png)
        # Grey pictures (the glyph atlas) are coverage, read by their one channel: a palette
        # would turn them into colours. They stay as they are.
        if [[ "$(od -An -tu1 -j25 -N1 "$src/$f" | tr -d ' ')" =~ ^(0|4)$ ]]; then
          cp "$src/$f" "$dst/$f"
          continue
        fi
        # 99: the quality floor cannot be met, 98: no smaller; the original goes then.
        pngquant --quality=80-98 --speed 1 --strip --skip-if-larger --output "$dst/$f" -- "$src/$f" ||
          cp "$src/$f" "$dst/$f"
        ;;
      *.wav)
        lame --quiet --preset 64 -m m "$src/$f" "$dst/${f%.wav}.mp3"
        ;;
      *) cp "$src/$f" "$dst/$f" ;;
    esac
  done
