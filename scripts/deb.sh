#!/usr/bin/env bash
# Builds the Debian packages of the game from a build tree: tritile_VERSION-1_ARCH.deb and its
# split-off debug symbols, tritile-dbgsym_VERSION-1_ARCH.deb.
#   scripts/deb.sh [--build DIR] [--out DIR]
# --build DIR  a configured build tree (default: build-deb, configured and built here as
#              RelWithDebInfo, so that the symbols it splits off are worth having)
# --out DIR    where the packages go (default: the build tree)
# The maintainer is DEBFULLNAME and DEBEMAIL, as for Debian's own tools, else git's user.name
# and user.email of this checkout.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=""
out=""
while (($#)); do
  case "$1" in
    --build) build="${2:?--build needs a folder}"; shift ;;
    --out) out="${2:?--out needs a folder}"; shift ;;
    -h | --help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "deb: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

say() { printf 'deb: %s\n' "$*" >&2; }
for tool in dpkg-deb dpkg-shlibdeps objcopy strip; do
  command -v "$tool" >/dev/null || { say "$tool is missing (packages dpkg-dev, binutils)"; exit 1; }
done

if [[ -z "$build" ]]; then
  build="$root/build-deb"
  jobs="${TRITILE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  ((jobs > 8)) && jobs=8
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRITILE_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$jobs"
fi
build="$(cd "$build" && pwd)"
out="${out:-$build}"
mkdir -p "$out"
[[ -f "$build/package.env" && -x "$build/tritile" ]] || { say "$build is not a built tree of the game"; exit 1; }
# shellcheck source=/dev/null
source "$build/package.env"  # version, release_date, app_id

name="${DEBFULLNAME:-$(git -C "$root" config user.name 2>/dev/null || true)}"
email="${DEBEMAIL:-$(git -C "$root" config user.email 2>/dev/null || true)}"
[[ -n "$name" && -n "$email" ]] || { say "set DEBFULLNAME and DEBEMAIL to name the package's maintainer"; exit 1; }
maintainer="$name <$email>"
arch="$(dpkg --print-architecture)"

work="$(mktemp -d "${TMPDIR:-/tmp}/tritile-deb-XXXXXX")"
trap 'rm -rf "$work"' EXIT
pkg="$work/tritile"
dbg="$work/tritile-dbgsym"

DESTDIR="$pkg" cmake --install "$build" --prefix /usr >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }
# A game's program goes in /usr/games; it finds its assets from its own place, ../share.
mkdir -p "$pkg/usr/games"
mv "$pkg/usr/bin/tritile" "$pkg/usr/games/tritile"
rmdir "$pkg/usr/bin"

# The symbols go to a package of their own, found by the binary's build id.
bin="$pkg/usr/games/tritile"
build_id="$(readelf -n "$bin" | sed -n 's/^ *Build ID: *//p')"
[[ -n "$build_id" ]] || { say "the binary has no build id"; exit 1; }
debug_file="$dbg/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
mkdir -p "$(dirname "$debug_file")"
objcopy --only-keep-debug --compress-debug-sections "$bin" "$debug_file"
chmod 0644 "$debug_file"
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$bin"
objcopy --add-gnu-debuglink="$debug_file" "$bin"

doc="$pkg/usr/share/doc/tritile"
mkdir -p "$doc"
gzip -9n "$pkg/usr/share/man/man6/tritile.6"
install -D -m 0644 "$root/desktop/debian/lintian-overrides" "$pkg/usr/share/lintian/overrides/tritile"
changelog_date="$(LC_ALL=C date -u -R -d "$release_date 12:00")"
sed -e "s/@VERSION@/$version/g" -e "s|@MAINTAINER@|$maintainer|" -e "s/@DATE@/$changelog_date/" \
  "$root/desktop/debian/changelog.in" | gzip -9n >"$doc/changelog.Debian.gz"
mkdir -p "$dbg/usr/share/doc"
ln -s tritile "$dbg/usr/share/doc/tritile-dbgsym"

# Depends from the shared libraries the binary links, as dpkg-shlibdeps finds them.
mkdir -p "$work/src/debian"
printf 'Source: tritile\n\nPackage: tritile\nArchitecture: any\n' >"$work/src/debian/control"
depends="$(cd "$work/src" && dpkg-shlibdeps -O "$bin" 2>"$work/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p')" ||
  { cat "$work/shlibdeps.log" >&2; exit 1; }
[[ -n "$depends" ]] || { say "dpkg-shlibdeps found no dependencies"; exit 1; }

# Owned by root, readable by all, whatever the umask of the build was.
for dir in "$pkg" "$dbg"; do
  find "$dir" -type d -exec chmod 0755 {} +
  find "$dir" -type f -exec chmod go-w,a+r {} +
done
chmod 0755 "$bin"

control() {  # the md5sums of DIR
  mkdir -p "$1/DEBIAN"
  (cd "$1" && find usr -type f -exec md5sum {} + | sort -k2) >"$1/DEBIAN/md5sums"
}
control "$pkg"
sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$arch/" -e "s|@MAINTAINER@|$maintainer|" \
  -e "s/@SIZE@/$(du -sk --exclude=DEBIAN "$pkg" | cut -f1)/" -e "s/@DEPENDS@/$depends/" \
  "$root/desktop/debian/control.in" >"$pkg/DEBIAN/control"
control "$dbg"
cat >"$dbg/DEBIAN/control" <<EOF
Package: tritile-dbgsym
Source: tritile
Version: $version-1
Auto-Built-Package: debug-symbols
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$dbg" | cut -f1)
Depends: tritile (= $version-1)
Section: debug
Priority: optional
Description: debug symbols for tritile
Build-Ids: $build_id
EOF

deb="$out/tritile_${version}-1_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$pkg" "$deb" >/dev/null
dpkg-deb --root-owner-group -Zxz --build "$dbg" "$out/tritile-dbgsym_${version}-1_${arch}.deb" >/dev/null
echo "$deb"
