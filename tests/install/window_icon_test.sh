#!/usr/bin/env bash
# The game's window carries its icon: a real X window (under Xvfb) gets _NET_WM_ICON of the
# baked 128 x 128 picture, and its class is the launcher's id. It runs on an X server of its
# own. Exits 77 (skipped) where Xvfb or xprop is missing.
#   window_icon_test.sh GAME_BINARY
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v Xvfb >/dev/null && command -v xprop >/dev/null || {
  echo "Xvfb or xprop is not installed" >&2
  exit 77
}
work="$(mktemp -d "${TMPDIR:-/tmp}/tritile-icon-XXXXXX")"
trap 'rm -rf "$work"' EXIT

timeout 150 "$here/own_x_server.sh" 640x1000 bash -c '
  bin="$1" work="$2"
  env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$bin" --data-dir "$work/data" --size 270x480 &
  game=$!
  icon=""
  # Up to a minute: a loaded machine can be slow to open the first window.
  for _ in $(seq 1 600); do
    icon="$(xprop -notype -name Tritile -f _NET_WM_ICON 32c "=\$0 \$1" _NET_WM_ICON 2>&1 || true)"
    [[ "$icon" == "_NET_WM_ICON=128 128" ]] && break
    sleep 0.1
  done
  # Docks match a window to its launcher by its class, which is the launcher entry'"'"'s id.
  class="$(xprop -notype -name Tritile WM_CLASS 2>&1 || true)"
  kill "$game"
  wait "$game" || true
  [[ "$icon" == "_NET_WM_ICON=128 128" ]] || { echo "the window has no 128 x 128 icon: $icon" >&2; exit 1; }
  [[ "$class" == *\"org.tritile.Tritile\"* ]] || { echo "the window'"'"'s class is not the launcher'"'"'s id: $class" >&2; exit 1; }
' _ "$bin" "$work"
