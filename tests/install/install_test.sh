#!/usr/bin/env bash
# An installed copy runs on its own. The game is installed into a temporary prefix and the
# prefix is then moved, so neither the build tree nor the install prefix compiled into the
# binary can be what it finds; the moved copy plays a level headless through a driver script
# and draws a frame offscreen, and its launcher, icons, metadata and manual page are checked.
#   install_test.sh BUILD_DIR APP_ID COMPILED_IN_ASSET_DIR
set -euo pipefail
build="$1" id="$2" compiled="$3"
# Outside the build tree, so that a path into it stands out.
work="$(mktemp -d "${TMPDIR:-/tmp}/tritile-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

mkdir -p "$work/home"
cmake --install "$build" --prefix "$work/staged" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
mv "$work/staged" "$work/prefix"
p="$work/prefix"

for f in bin/tritile share/tritile/assets/manifest.json share/tritile/assets/App/icon.png \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/tritile.6 \
  "share/icons/hicolor/scalable/apps/$id.svg"; do
  [[ -s "$p/$f" ]] || fail "$f is not installed"
done
[[ -x "$p/bin/tritile" ]] || fail "bin/tritile is not executable"
[[ ! -e "$p/share/tritile/assets/contact_sheet.png" ]] || fail "the contact sheet is a build-time picture, not for installing"
cmp -s "$p/share/man/man6/tritile.6" "$build/tritile.6" || fail "the installed manual page is not the one the build made"

# A PNG's width and height are big-endian words at bytes 16 and 20.
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$p/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ -s "$icon" ]] || fail "no ${size}x${size} icon"
  dims="$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')"
  want="0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))"
  [[ "$dims" == "$want" ]] || fail "the ${size}x${size} icon is not ${size}x${size} (header $dims)"
done
grep -q '<svg' "$p/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

# The licences of the fonts the pictures come from travel with them, in both places.
for lic in fonts-noto-core fonts-noto-color-emoji fonts-dejavu-core fonts-wqy-microhei; do
  [[ -s "$p/share/tritile/assets/licenses/$lic.txt" ]] || fail "no licence $lic beside the assets"
  [[ -s "$p/share/doc/tritile/licenses/$lic.txt" ]] || fail "no licence $lic in the doc folder"
done

# The game as a player's session would start it: no asset override, no display variables.
game() {
  env -u TRITILE_ASSETS -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$work/home" SDL_AUDIODRIVER=dummy \
    "$p/bin/tritile" "$@"
}

version="$(game --version)" || fail "--version failed"
[[ "$version" =~ ^tritile\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"

cat >"$work/play.script" <<'SCRIPT'
scene MainGame
seconds 6
autoplay
expect MakeCube.CardAmount 0
SCRIPT
out="$(game --headless --seed 3 --data-dir "$work/data" --script "$work/play.script" 2>&1)" ||
  fail "the installed game did not play a level headless: $out"
[[ -s "$work/data/prefs.sqlite3" ]] || fail "the headless run stored nothing"

out="$(game --screenshot "$work/shot.png" --scene Menu --frames 200 --size 180x320 --data-dir "$work/data" 2>&1)" ||
  fail "the installed game did not draw offscreen: $out"
[[ "$(od -An -c -j1 -N3 "$work/shot.png" | tr -d ' ')" == PNG ]] || fail "the screenshot is no PNG"

# With its own assets gone, the moved copy must say so rather than find the build tree's.
mv "$p/share/tritile/assets" "$p/share/tritile/assets.away"
if [[ ! -e "$compiled/manifest.json" ]]; then
  status=0
  out="$(game --headless --frames 1 --data-dir "$work/data" 2>&1)" || status=$?
  [[ $status == 2 ]] || fail "without its assets the game exited $status: $out"
  [[ "$out" == *"Cannot find the game's assets (looked in $p/share/tritile/assets"* ]] || fail "no clear message: $out"
  [[ "$out" != *"$build"* ]] || fail "the installed game looked in the build tree: $out"
fi
# TRITILE_ASSETS still names them wherever they are.
out="$(env TRITILE_ASSETS="$p/share/tritile/assets.away" HOME="$work/home" SDL_AUDIODRIVER=dummy \
  "$p/bin/tritile" --headless --frames 2 --data-dir "$work/data" 2>&1)" || fail "TRITILE_ASSETS was not followed: $out"
mv "$p/share/tritile/assets.away" "$p/share/tritile/assets"

# The launcher and the metadata validate where the tools are installed (setup installs them).
if command -v desktop-file-validate >/dev/null; then
  out="$(desktop-file-validate "$p/share/applications/$id.desktop" 2>&1)" || fail "desktop-file-validate: $out"
  [[ -z "$out" ]] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
  for net in --no-net ""; do
    out="$(appstreamcli validate --pedantic $net --no-color "$p/share/metainfo/$id.metainfo.xml" 2>&1)" ||
      fail "appstreamcli validate --pedantic $net: $out"
  done
  # A web site that was never configured is not invented.
  ! grep -q '<url\|<screenshot' "$p/share/metainfo/$id.metainfo.xml" || fail "the metadata points at a web site"
fi
[[ -s "$p/share/doc/tritile/copyright" ]] || fail "no copyright file"

