#!/bin/sh
# run_puzzle_e2e.sh BRUMVALE DATA_ROOT DATA_DIR E2E_DIR: the puzzle's end-to-end run. A first
# start writes the defaults and accepts the consent; mode 1 is then set to level 3 (which opens
# the puzzle mode) and the second run plays puzzle level 1 from the main menu. The win must
# reach the analytics file. Exit 77 (skipped) while the gameplay scene holds no puzzle.
set -eu
brumvale=$1 data_root=$2 data_dir=$3 e2e=$4
if ! grep -q '"prefabs/puzzle.json"' "$data_root/scenes/gameplay.json"; then
  echo "skipped: the gameplay scene places no puzzle yet"
  exit 77
fi
rm -rf "$data_dir"
mkdir -p "$data_dir"
"$brumvale" --quiet --data-root "$data_root" --data-dir "$data_dir" --script "$e2e/first_start.script"
"$brumvale" --data-dir "$data_dir" settings set UnlockLevels0 3
"$brumvale" --quiet --data-root "$data_root" --data-dir "$data_dir" --script "$e2e/puzzle_level_one.script"
if ! grep -q 'Mode_8_Level_Completed_1' "$data_dir/analytics.jsonl"; then
  echo "analytics.jsonl has no Mode_8_Level_Completed_1" >&2
  exit 1
fi
