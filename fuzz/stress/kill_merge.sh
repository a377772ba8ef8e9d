#!/usr/bin/env bash
# Kills `qcm merge` (kill -9) at random moments, TRIALS times, and checks the
# target after each kill and after the merge run again: its old records, then
# whole records of the source in order, at most a cut tail, never a torn record;
# the next merge must succeed and drop that tail.
#   QCM=build/bin/qcm STRESS=build-fuzz/fuzz/append_stress fuzz/stress/kill_merge.sh [TRIALS]
set -u
QCM=${QCM:-build/bin/qcm}
STRESS=${STRESS:-build-fuzz/fuzz/append_stress}
TRIALS=${1:-100}
SOURCE_RECORDS=${SOURCE_RECORDS:-300}
OLD=3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$STRESS" make "$dir/src.qcm" 2 "$SOURCE_RECORDS" || exit 1

# How long one whole merge takes, to spread the kills over it.
"$STRESS" make "$dir/total.qcm" 1 "$OLD"
start=$(date +%s%N)
"$QCM" merge "$dir/total.qcm" "$dir/src.qcm" >/dev/null || exit 1
span_us=$(( ($(date +%s%N) - start) / 1000 ))
echo "one merge: ${span_us} us"

# Lines of `append_stress list`: OLD records of id 1, then records of id 2
# numbered 0.. without a gap (repeated from 0 after each merge), then the tail.
check() {  # $1: file, $2: "killed" or "merged"; prints the merged count of the killed run
  "$STRESS" list "$1" | awk -v old="$OLD" -v n="$SOURCE_RECORDS" -v when="$2" '
    /^tail/ { tail = $2; next }
    /^TORN/ { print "TORN record " NR; bad = 1; next }
    NR <= old { if ($1 != 1 || $2 != NR - 1) { print "old record " NR " changed"; bad = 1 } next }
    { if ($1 != 2 || ($2 != next_seq && $2 != 0)) { print "record " NR " out of order"; bad = 1 }
      if ($2 == 0) runs++; seq_in_run[runs] = $2 + 1; next_seq = $2 + 1 }
    END {
      if (when == "merged" && tail != 0) { print "tail left after a merge"; bad = 1 }
      if (when == "merged" && seq_in_run[runs] != n) { print "last merge incomplete"; bad = 1 }
      if (bad) exit 1
      print (runs >= 1 ? seq_in_run[1] : 0), tail
    }'
}

torn=0; failed=0; cut_tails=0; mid=0; none=0; whole=0
for t in $(seq 1 "$TRIALS"); do
  rm -f "$dir/total.qcm"
  "$STRESS" make "$dir/total.qcm" 1 "$OLD"
  "$QCM" merge "$dir/total.qcm" "$dir/src.qcm" >/dev/null 2>&1 &
  pid=$!
  delay=$(( RANDOM * 32768 + RANDOM ))
  delay=$(( delay % (span_us + span_us / 4) ))
  sleep "$(printf '0.%06d' "$delay")"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! after_kill=$(check "$dir/total.qcm" killed); then
    echo "trial $t after the kill: $after_kill"; torn=$((torn + 1)); continue
  fi
  read -r merged tail <<<"$after_kill"
  [ "$tail" -ne 0 ] && cut_tails=$((cut_tails + 1))
  if [ "$merged" -eq 0 ]; then none=$((none + 1))
  elif [ "$merged" -eq "$SOURCE_RECORDS" ]; then whole=$((whole + 1))
  else mid=$((mid + 1)); fi
  if ! "$QCM" merge "$dir/total.qcm" "$dir/src.qcm" >/dev/null 2>&1 || ! out=$(check "$dir/total.qcm" merged); then
    echo "trial $t: the next merge failed ${out:-}"; failed=$((failed + 1))
  fi
done
echo "kills: $TRIALS; nothing merged yet: $none; part merged: $mid; all merged: $whole;" \
     "cut tails left (dropped by the next merge): $cut_tails; torn: $torn; next merge failed: $failed"
[ "$torn" -eq 0 ] && [ "$failed" -eq 0 ]
