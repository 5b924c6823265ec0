#!/usr/bin/env bash
# Runs a command on an X server (Xvfb) of its own:
#   own_x_server.sh WIDTHxHEIGHT COMMAND [ARGS...]
# The server picks its own free display number (-displayfd), so runs at the same time never
# share one or race for one, as xvfb-run -a can when several start at once. COMMAND sees DISPLAY
# set; its exit status is the script's. Exits 77 (skipped) where Xvfb is missing.
set -euo pipefail
screen="$1"
shift
command -v Xvfb >/dev/null || {
  echo "Xvfb is not installed" >&2
  exit 77
}
dir="$(mktemp -d "${TMPDIR:-/tmp}/tritile-x-XXXXXX")"
server=""
cleanup() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
: >"$dir/display"  # there before the server starts, which opens it in the background
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
# The number is written once the server takes connections; a loaded machine may be slow to start it.
display=""
for _ in $(seq 1 600); do
  display="$(tr -dc 0-9 <"$dir/display")"
  [[ -n "$display" ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$display" ]]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
