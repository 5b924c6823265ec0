#!/usr/bin/env bash
# Installs the Debian 12 packages a command needs, and only those:
#   scripts/setup.sh             building and playing the desktop game (./play.sh)
#   scripts/setup.sh --web       and the browser tool chain (./play.sh --web)
#   scripts/setup.sh --test      and everything the tests need, the browser's included (./test)
# Further arguments name more packages (./test --fuzz asks for clang and its fuzzer runtime).
# Does nothing when all of them are present. Set TRITILE_SKIP_SETUP=1 to skip this step
# on a machine whose packages you manage yourself.
set -euo pipefail

# The compiler, the libraries the game links and the fonts its pictures are baked from.
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libglm-dev libstb-dev libfreetype-dev libsqlite3-dev
  libgles-dev libegl-dev nlohmann-json3-dev
  fonts-noto-core fonts-noto-color-emoji fonts-symbola fonts-dejavu-core fonts-wqy-microhei
)
# The test frameworks, a virtual X server for the window tests, the validators of the launcher,
# metadata, manual page and Debian package, and the formatter of the code style.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils mesa-utils
  desktop-file-utils appstream groff-base dpkg-dev lintian
  clang-format
)
# The browser build: the compiler and the picture and sound reducers for the page; the tests
# add Chromium to play it headless. Without their recommends (Chromium's alone are ~130
# packages). emscripten's own needs are met by the Node.js already on the machine.
WEB_PACKAGES=(emscripten pngquant lame)
BROWSER_PACKAGES=(chromium)

web=()
while (($#)) && [[ "$1" == --* ]]; do
  case "$1" in
    --web) web=("${WEB_PACKAGES[@]}") ;;
    --test)
      PACKAGES+=("${TEST_PACKAGES[@]}")
      web=("${WEB_PACKAGES[@]}" "${BROWSER_PACKAGES[@]}")
      ;;
    *) printf 'setup: unknown option %s\n' "$1" >&2; exit 2 ;;
  esac
  shift
done
PACKAGES+=("$@")
WEB_PACKAGES=("${web[@]}")

say() { printf 'setup: %s\n' "$*" >&2; }

if [[ "${TRITILE_SKIP_SETUP:-0}" == 1 ]]; then
  exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  say "this step expects Debian 12 (dpkg and apt-get were not found)."
  say "Install the equivalents of these packages yourself, then rerun with TRITILE_SKIP_SETUP=1:"
  say "  ${PACKAGES[*]}"
  exit 1
fi

# "installed" only: a removed package can leave its configuration behind and still be listed.
installed() { [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" == installed ]]; }
missing=()
for pkg in "${PACKAGES[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
missing_web=()
for pkg in "${WEB_PACKAGES[@]}"; do
  installed "$pkg" || missing_web+=("$pkg")
done

if ((${#missing[@]} + ${#missing_web[@]} == 0)); then
  exit 0
fi

install_line="apt-get update"
((${#missing[@]})) && install_line+=" && apt-get install -y ${missing[*]}"
((${#missing_web[@]})) && install_line+=" && apt-get install -y --no-install-recommends ${missing_web[*]}"
say "missing packages: ${missing[*]} ${missing_web[*]}"

if [[ "$(id -u)" == 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo -n)
else
  say "cannot install them: not root, and sudo is not available without a password."
  say "Run this as root, then try again:"
  printf '  %s\n' "$install_line" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt_opts=(-o DPkg::Lock::Timeout=300 -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)

say "running apt-get update"
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" update </dev/null

# A Node.js from outside Debian may be installed here; Debian's nodejs/npm would fight it.
plan=""
if ((${#missing[@]})); then
  plan+="$("${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -s "${missing[@]}" </dev/null)"
fi
if ((${#missing_web[@]})); then
  plan+=$'\n'"$("${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -s --no-install-recommends \
    "${missing_web[@]}" </dev/null)"
fi
if grep -Eq '^Inst (nodejs|npm) ' <<<"$plan"; then
  say "refusing: installing ${missing[*]} ${missing_web[*]} would also install Debian's nodejs or npm."
  exit 1
fi

if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y "${missing[@]}" </dev/null
fi
if ((${#missing_web[@]})); then
  say "installing ${missing_web[*]} (without recommended packages)"
  "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y --no-install-recommends \
    "${missing_web[@]}" </dev/null
fi
