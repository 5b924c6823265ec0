#!/usr/bin/env bash
# The Debian package: built from this build tree by scripts/deb.sh, unpacked into a scratch
# root, the unpacked game played headless, its layout and hardening checked, then linted.
# Exits 77 (skipped) where dpkg-deb is missing, and after every other check where lintian is.
#   deb_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1" build="$2"
command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || {
  echo "dpkg-deb or dpkg-shlibdeps is not installed (package dpkg-dev)" >&2
  exit 77
}
work="$(mktemp -d "${TMPDIR:-/tmp}/tritile-deb-test-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "deb test: $*" >&2
  exit 1
}

DEBFULLNAME="${DEBFULLNAME:-The Tritile developers}" DEBEMAIL="${DEBEMAIL:-tritile@example.org}" \
  "$src/scripts/deb.sh" --build "$build" --out "$work" >"$work/deb.log" 2>&1 || fail "deb.sh failed: $(cat "$work/deb.log")"
deb="$(ls "$work"/tritile_*.deb)"
[[ -s "$deb" ]] || fail "no package was made"
[[ -s "$(ls "$work"/tritile-dbgsym_*.deb)" ]] || fail "no debug symbol package was made"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/games/tritile usr/share/man/man6/tritile.6.gz usr/share/doc/tritile/copyright \
  usr/share/doc/tritile/changelog.Debian.gz usr/share/tritile/assets/manifest.json \
  usr/share/applications/org.tritile.Tritile.desktop usr/share/metainfo/org.tritile.Tritile.metainfo.xml; do
  [[ -s "$root/$f" ]] || fail "$f is not in the package"
done
[[ ! -e "$root/usr/bin" ]] || fail "a game's program belongs in /usr/games, not /usr/bin"
zcat "$root/usr/share/man/man6/tritile.6.gz" | grep -q '^\.TH TRITILE 6' || fail "the manual page is no man page"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/tritile/copyright" || fail "the copyright file is not machine-readable"

control="$(dpkg-deb -f "$deb")"
[[ "$control" == *"Depends: "*libsdl2-2.0-0* ]] || fail "Depends does not name the SDL library: $control"
[[ "$control" != *libsdl2-mixer* ]] || fail "Depends names SDL_mixer, which the game does not use: $control"
[[ "$control" == *"Section: games"* ]] || fail "not in the games section: $control"

# Stripped, and hardened as a distribution builds: PIE, full RELRO with bind-now, fortified calls.
bin="$root/usr/games/tritile"
headers="$(readelf -h -l -d -S -W "$bin")"
[[ "$headers" != *" .symtab "* ]] || fail "the binary is not stripped"
[[ "$headers" == *" .gnu_debuglink "* ]] || fail "the binary does not point at its debug symbols"
[[ "$headers" == *"DYN (Position-Independent Executable"* ]] || fail "the binary is not position-independent"
[[ "$headers" == *GNU_RELRO* ]] || fail "no RELRO segment"
[[ "$headers" =~ FLAGS.*BIND_NOW|FLAGS_1.*NOW ]] || fail "relocations are not bound at start"
symbols="$(readelf --dyn-syms -W "$bin")"
[[ "$symbols" =~ __[a-z]+_chk@ ]] || fail "no fortified calls (_FORTIFY_SOURCE)"
[[ "$symbols" == *__stack_chk_fail@* ]] || fail "no stack protector"

# The unpacked game plays a level, finding its assets from its own place.
cat >"$work/play.script" <<'SCRIPT'
scene MainGame
seconds 6
autoplay
expect MakeCube.CardAmount 0
SCRIPT
mkdir -p "$work/home"
out="$(env -u TRITILE_ASSETS -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" SDL_AUDIODRIVER=dummy \
  "$bin" --headless --seed 3 --data-dir "$work/data" --script "$work/play.script" 2>&1)" ||
  fail "the unpacked game did not play a level: $out"

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: the package is built and plays, the lint is skipped" >&2
  exit 77
fi
# Errors and warnings fail; information and pedantic tags are shown.
lint="$(lintian --fail-on error,warning --display-info "$deb" 2>&1)" || fail "lintian: $lint"
[[ -z "$lint" ]] || echo "$lint"
echo "deb test: $(basename "$deb") builds, plays unpacked and lints clean"
