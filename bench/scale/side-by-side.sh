#!/usr/bin/env bash
# Runs two shell commands alternately, PAIRS times, so that a machine whose
# load changes slows both alike; prints "OURS THEIRS RATIO" (median seconds of
# each and their ratio).
#
# usage: bench/scale/side-by-side.sh PAIRS 'OUR COMMAND' 'PLAIN COMMAND'
set -euo pipefail
pairs=${1:?pairs}
ours_cmd=${2:?our command}
theirs_cmd=${3:?plain command}

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

ours=()
theirs=()
for ((i = 0; i < pairs; i++)); do
  t0=$(now)
  bash -c "$ours_cmd" >/dev/null
  t1=$(now)
  bash -c "$theirs_cmd" >/dev/null
  t2=$(now)
  ours+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
  theirs+=("$(awk -v a="$t1" -v b="$t2" 'BEGIN {print b - a}')")
done
m_ours=$(median "${ours[@]}")
m_theirs=$(median "${theirs[@]}")
awk -v a="$m_ours" -v b="$m_theirs" 'BEGIN {printf "%.3f %.3f %.2f\n", a, b, (b > 0 ? a / b : 0)}'
