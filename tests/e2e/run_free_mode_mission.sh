#!/bin/sh
# run_free_mode_mission.sh BRUMVALE DATA_ROOT DATA_DIR: the autopilot's free-mode run
# (--autopilot 4) on an installation whose mode-2 progress opened free mode; it must win its
# mission, and the analytics file must hold the mission's start and completion events.
set -eu
data_dir=$3
out="$data_dir.out"
"$(dirname "$0")/run_autopilot.sh" "$1" "$2" "$data_dir" 4 UnlockLevels1=3 > "$out" || {
  cat "$out"
  exit 1
}
cat "$out"
grep -q "autopilot: mode 4 mission 1 won in " "$out"
grep -q '"Free_Mode_MissionStart[0-9]*"' "$data_dir/analytics.jsonl"
grep -q '"Free_Mode_Mission_Complete[0-9]*"' "$data_dir/analytics.jsonl"
