#!/usr/bin/env bash
# Every C++ file of the project is in the code style of .clang-format. The style is clang-format
# 14's (Debian 12's): another version formats differently, so the check is skipped (77)
# without it. `clang-format -i FILE` puts a file in the style.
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
# The files git knows, in a checkout; in an unpacked source tree, every C++ file outside the
# build trees.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(find . -path './build*' -prune -o -path '*/node_modules' -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sed 's|^\./||' | sort)
fi
((${#files[@]})) || { echo "no C++ files found under $PWD" >&2; exit 1; }
fail=0
for file in "${files[@]}"; do
  # A file deleted in the working tree but not yet in git's index is no longer this check's.
  [[ -f "$file" ]] || continue
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "$file is not in the code style: run clang-format -i $file" >&2
    fail=1
  fi
done
exit "$fail"
