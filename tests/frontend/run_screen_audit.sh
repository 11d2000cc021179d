#!/bin/sh
# run_screen_audit.sh BRUMVALE DATA_ROOT DATA_DIR SIZE SCRIPT: the screen audit in a window of
# SIZE from a first start (a clean data dir). Without a display the test is skipped (77).
set -eu
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: skipped (scripts/test runs this under Xvfb)"
  exit 77
fi
rm -rf "$3"
mkdir -p "$3"
exec "$1" --quiet --data-root "$2" --data-dir "$3" --window --window-size "$4" --draw-on-demand --script "$5"
