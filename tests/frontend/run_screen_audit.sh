#!/bin/sh
# run_screen_audit.sh BRUMVALE DATA_ROOT DATA_DIR SIZE SCRIPT_DIR: the screen audit in a window
# of SIZE from a first start (a clean data dir), then again with every mode open, then the
# vehicle modes through their own build list. Without a display the test is skipped (77).
set -eu
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: skipped (scripts/test runs this under Xvfb)"
  exit 77
fi
rm -rf "$3"
mkdir -p "$3"
run() { "$1" --quiet --data-root "$2" --data-dir "$3" --window --window-size "$4" --draw-on-demand --script "$5" ${6:+--build-list "$6"}; }
run "$1" "$2" "$3" "$4" "$5/screen_audit.script"
"$1" --data-dir "$3" settings set UnlockLevels0 5 >/dev/null
"$1" --data-dir "$3" settings set UnlockLevels1 3 >/dev/null
run "$1" "$2" "$3" "$4" "$5/screen_audit_open_modes.script"
run "$1" "$2" "$3" "$4" "$5/screen_audit_vehicle_modes.script" build_vehicle_levels.json
