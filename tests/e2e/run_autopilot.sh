#!/bin/sh
# run_autopilot.sh BRUMVALE DATA_ROOT DATA_DIR REQUEST [KEY=VALUE ...]: the autopilot's run of
# the game (--autopilot REQUEST) on an installation that went through its first start, with
# the progress keys given stored beforehand (as a player who got that far).
set -eu
brumvale=$1 data_root=$2 data_dir=$3 request=$4
shift 4
rm -rf "$data_dir"
mkdir -p "$data_dir"
"$brumvale" --quiet --data-root "$data_root" --data-dir "$data_dir" --seconds 0.1
for setting in "$@"; do
  "$brumvale" --data-dir "$data_dir" settings set "${setting%%=*}" "${setting#*=}"
done
exec "$brumvale" --quiet --data-root "$data_root" --data-dir "$data_dir" --autopilot "$request"
