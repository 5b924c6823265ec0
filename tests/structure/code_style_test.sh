#!/usr/bin/env bash
# Every C++ file of the tree is in the code style of .clang-format, but for those listed in
# tests/structure/format-pending.txt, which must still need it. The style is clang-format 14's
# (Debian 12's): another version formats differently, so the check is skipped (77) without it.
#   code_style_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || {
  echo "clang-format is not installed" >&2
  exit 77
}
version="$(clang-format --version)"
[[ "$version" =~ version\ 14\. ]] || {
  echo "the style is clang-format 14's; this is $version" >&2
  exit 77
}
mapfile -t pending < <(grep -v '^#' tests/structure/format-pending.txt | sed '/^$/d')
is_pending() {
  local f
  for f in "${pending[@]}"; do [[ "$f" == "$1" ]] && return 0; done
  return 1
}
fail=0
while IFS= read -r file; do
  if clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    if is_pending "$file"; then
      echo "$file is in the code style now: take it off tests/structure/format-pending.txt" >&2
      fail=1
    fi
  elif ! is_pending "$file"; then
    echo "$file is not in the code style: run clang-format -i $file" >&2
    fail=1
  fi
done < <(find app board desktop effects engine fuzz levels menu platform play resources startup state tests tools \
  -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
for f in "${pending[@]}"; do
  [[ -f "$f" ]] || { echo "tests/structure/format-pending.txt names $f, which is gone" >&2; fail=1; }
done
exit "$fail"
