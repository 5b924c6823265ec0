#!/usr/bin/env bash
# Builds the browser version into build-web/site/ and, unless told not to, serves it on 127.0.0.1.
#   scripts/web.sh [--no-serve] [--port N] [--host-build DIR] [--tests]
# --host-build DIR  take the bake tools' output and the level tables from an existing host
#                   build (default: build-web/host, built here with only what the page needs)
# --tests           also build the unit tests for node and the test page (build-web/test-site/,
#                   the page with the browser tests' probe): what ./test runs
# ./play.sh --web runs this.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=1
port=8080
host_build=""
tests=OFF
while (($#)); do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --host-build) host_build="${2:?--host-build needs a folder}"; shift ;;
    --tests) tests=ON ;;
    -h | --help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

say() { printf 'web: %s\n' "$*" >&2; }
for tool in em++ node; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    say "$tool is missing: scripts/setup.sh installs it"
    exit 1
  fi
done

jobs="${TRITILE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if ((jobs > 8)); then jobs=8; fi
out="$root/build-web"
# em++ runs parts of itself on node, which finds emscripten's modules only through this.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# 1. The level tables and the baked assets, from a host build.
if [[ -z "$host_build" ]]; then
  host_build="$out/host"
  cmake -S "$root" -B "$host_build" -DCMAKE_BUILD_TYPE=Release -DTRITILE_TESTS=OFF >/dev/null
fi
cmake --build "$host_build" -j "$jobs" --target tritile_levels tritile_assets tritile_icons >/dev/null

# 2. The game, compiled by em++.
cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DTRITILE_TESTS="$tests" \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DTRITILE_HOST_BUILD="$host_build" >/dev/null
targets=(tritile)
if [[ "$tests" == ON ]]; then targets=(all); fi
cmake --build "$out/wasm" -j "$jobs" --target "${targets[@]}"

# 3. The site: what the browser loads, the game's files named by their content, each file also
# precompressed for the server.
site="$out/site"
node "$root/platform/web/make-site.js" "$out/wasm" tritile "$site" "$host_build/icons/web" "$host_build/assets/licenses"
say "built $site"
if [[ "$tests" == ON ]]; then
  node "$root/platform/web/make-site.js" "$out/wasm" tritile_test_page "$out/test-site" "$host_build/icons/web" \
    "$host_build/assets/licenses"
  # The browser tests' driver and Lighthouse, at the versions package-lock.json pins.
  if ! node -e '
      const dir = process.argv[1];
      const lock = require(dir + "/package-lock.json").packages;
      for (const name of Object.keys(require(dir + "/package.json").dependencies)) {
        try {
          if (require(dir + "/node_modules/" + name + "/package.json").version !== lock["node_modules/" + name].version) process.exit(1);
        } catch (e) {
          process.exit(1);
        }
      }
    ' "$root/tests/web"; then
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
if ((serve)); then
  exec node "$root/platform/web/serve.js" "$out/site" "$port"
fi
