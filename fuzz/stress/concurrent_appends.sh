#!/usr/bin/env bash
# PROCESSES processes append APPENDS two-student runs each (two records a
# run), one run at a time, to one file at once, through the player's append;
# every record must come out whole, once, in its process's order, and the two
# records of a run side by side.
#   STRESS=build-fuzz/fuzz/append_stress fuzz/stress/concurrent_appends.sh [PROCESSES] [APPENDS]
set -u
STRESS=${STRESS:-build-fuzz/fuzz/append_stress}
PROCESSES=${1:-8}
APPENDS=${2:-500}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
pids=()
for p in $(seq 1 "$PROCESSES"); do
  "$STRESS" append "$dir/bilan.qcm" "$p" "$APPENDS" &
  pids+=($!)
done
rc=0
for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
"$STRESS" list "$dir/bilan.qcm" | awk -v want=$((PROCESSES * APPENDS * 2)) '
  /^tail/ { tail = $2; next }
  /^TORN/ { torn++; prev = ""; next }
  { n++; if (seen[$1 " " $2]++) dup++; if ($2 != next_seq[$1]) order++; next_seq[$1] = $2 + 1
    if ($2 % 2 == 1 && prev != $1 " " ($2 - 1)) apart++
    prev = $0 }
  END {
    printf "records: %d of %d; torn: %d; twice: %d; out of order: %d; runs split: %d; tail bytes: %d\n",
           n, want, torn, dup, order, apart, tail
    exit !(n == want && torn == 0 && dup == 0 && order == 0 && apart == 0 && tail == 0)
  }' || rc=1
exit $rc
