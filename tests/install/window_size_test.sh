#!/usr/bin/env bash
# Started without --size, the game's window fits the display: on a 1280 x 800 screen it shrinks,
# keeping its 9:16 shape, so the whole game stays on the screen; on a screen with room it opens
# at 540 x 960; --size is taken as asked. Each run has an X server of its own. Exits 77
# (skipped) where Xvfb or xwininfo is missing.
#   window_size_test.sh GAME_BINARY
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || {
  echo "Xvfb or xwininfo is not installed" >&2
  exit 77
}
work="$(mktemp -d "${TMPDIR:-/tmp}/tritile-size-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# window_size SCREEN [GAME OPTIONS]: prints the game window's WIDTHxHEIGHT on a screen that size.
window_size() {
  local screen="$1"
  shift
  timeout 150 "$here/own_x_server.sh" "$screen" bash -c '
    bin="$1" data="$2"
    shift 2
    env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$bin" --data-dir "$data" "$@" &
    game=$!
    size=""
    # Up to a minute: a loaded machine can be slow to open the first window.
    for _ in $(seq 1 600); do
      info="$(xwininfo -name Tritile 2>/dev/null || true)"
      w="$(sed -n "s/^ *Width: //p" <<< "$info")"
      h="$(sed -n "s/^ *Height: //p" <<< "$info")"
      if [[ -n "$w" && -n "$h" ]]; then size="${w}x${h}"; break; fi
      sleep 0.1
    done
    kill "$game"
    wait "$game" || true
    echo "$size"
  ' _ "$bin" "$work/data-$screen" "$@"
}

fail=0
small="$(window_size 1280x800)"
read -r w h <<< "${small/x/ }"
if [[ -z "$small" ]] || ((h > 800 - 48 || h < 600)) || ((w * 16 > h * 9 + 16 || w * 16 < h * 9 - 16)); then
  echo "on a 1280x800 screen the window is '$small': not a 9:16 window that fits" >&2
  fail=1
fi
roomy="$(window_size 1920x1200)"
[[ "$roomy" == "540x960" ]] || { echo "on a 1920x1200 screen the window is '$roomy', not 540x960" >&2; fail=1; }
asked="$(window_size 1280x800 --size 500x700)"
[[ "$asked" == "500x700" ]] || { echo "--size 500x700 gave '$asked'" >&2; fail=1; }
exit "$fail"
