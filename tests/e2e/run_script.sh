#!/bin/sh
# run_script.sh BRUMVALE DATA_ROOT DATA_DIR SCRIPT: one scripted run from a clean data dir.
set -eu
rm -rf "$3"
mkdir -p "$3"
exec "$1" --quiet --data-root "$2" --data-dir "$3" --script "$4"
