#!/usr/bin/env bash
# The C++ files listed in tests/structure/format-checked.txt are in the code style of
# .clang-format. The style is clang-format 14's (Debian 12's): another version formats
# differently, so the check is skipped (77) without it.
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
fail=0
while IFS= read -r file; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  # A file moved or removed since the list was made is no longer this check's.
  [[ -f "$file" ]] || continue
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "$file is not in the code style: run clang-format -i $file" >&2
    fail=1
  fi
done <tests/structure/format-checked.txt
exit "$fail"
