#!/usr/bin/env bash
# Builds the game (Release, in build/) and starts it. Arguments go to the game unchanged;
# ./play.sh --help lists them.
#   ./play.sh --web [--no-serve] [--port N]   the browser version, built in build-web/ and
#                                             served on 127.0.0.1 (--no-serve: build only)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ "${1:-}" == --web ]]; then
  shift
  "$root/scripts/setup.sh" --web
  exec "$root/scripts/web.sh" "$@"
fi
"$root/scripts/setup.sh"

jobs="${TRITILE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if ((jobs > 8)); then jobs=8; fi

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTRITILE_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$jobs"

# Without a display the game itself says so and stops, unless its arguments need no window.
exec "$root/build/tritile" "$@"
