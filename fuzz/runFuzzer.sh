#!/usr/bin/env bash
# Runs one fuzz target over a fresh working corpus seeded from its committed one:
#   fuzz/runFuzzer.sh <program> <target> <working folder> [libFuzzer options...]
# <target> names the committed corpus fuzz/corpus/<target> (only read) and the target's own
# options below. The working folder is emptied first; new inputs go to its corpus/, crashes
# and other findings to its crashes/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1 target=$2 work=$3
shift 3

# What the program prints on its standard output (warnings about the files it read) would
# only slow the runs down; libFuzzer reports on standard error.
options=(-print_final_stats=1 -close_fd_mask=1)
case $target in
  settings) options+=(-max_len=16384 -dict="$here/dictionaries/settings.dict") ;;
  destination) options+=(-max_len=4096 -dict="$here/dictionaries/destination.dict") ;;
  depthFrames) options+=(-max_len=2048 -timeout=30) ;;
  *) echo "runFuzzer.sh: unknown target $target" >&2; exit 2 ;;
esac

rm -rf "$work"
mkdir -p "$work/corpus" "$work/crashes"
exec "$program" "${options[@]}" -artifact_prefix="$work/crashes/" "$@" "$work/corpus" "$here/corpus/$target"
