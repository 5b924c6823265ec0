#!/usr/bin/env bash
# Builds the game (Release, in build/) and starts it. Arguments go to the game unchanged;
# ./play.sh --help lists them.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"

jobs="${TRITILE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if ((jobs > 8)); then jobs=8; fi

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTRITILE_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$jobs"

# Arguments that need no window.
needs_display=1
for arg in "$@"; do
  case "$arg" in
    -h | --help | --headless | --script | --screenshot | --levels | --check-level) needs_display=0 ;;
  esac
done

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  if ((needs_display)); then
    echo "play: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open." >&2
    echo "play: to see a frame without one, try:  ./play.sh --screenshot shot.png" >&2
    echo "play: ./play.sh --help lists the other options." >&2
    exit 1
  fi
  # Without a display SDL would probe Wayland and fail; render off screen instead.
  export SDL_VIDEODRIVER=offscreen
fi

exec "$root/build/tritile" "$@"
