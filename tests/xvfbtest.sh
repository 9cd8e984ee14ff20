#!/usr/bin/env bash
# Runs a test program on an X server of its own, where nothing owns the clipboard or the selection: Xvfb picks a
# free display and names it once it takes clients; the program runs there on the xcb platform.
# Usage: tests/xvfbtest.sh <program> [arguments...]
set -euo pipefail
ready=$(mktemp -u "${TMPDIR:-/tmp}/xvfbtest-XXXXXX")
mkfifo "$ready"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$ready" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$ready"' EXIT
display=
read -r -t 300 display <"$ready" || true
if [[ -z "$display" ]]; then
  echo "xvfbtest.sh: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$display" VARNOK_TEST_PLATFORM=xcb "$@"
