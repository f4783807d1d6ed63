#!/usr/bin/env bash
# Imports the same transactions with ledgerine-cli (QIF, read and posted into a
# fresh database) and with `ledger convert` (CSV), several times each, side by
# side, and prints the median wall times, their ratio and the median peak
# memory of each.
#
# usage: bench/compare/compare-ledger.sh BUILD-DIR [ROWS] [PAIRS]
set -euo pipefail
build=${1:?build directory}
rows=${2:-100000}
pairs=${3:-5}
cli="$build/apps/ledgerine-cli/ledgerine-cli"
[ -x "$cli" ] || cli="$build/ledgerine-cli"
[ -x "$cli" ] || { echo "ledgerine-cli not found under $build" >&2; exit 1; }

if ! command -v ledger >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends ledger
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/gen_transactions.py" "$rows" "$work/t.qif" "$work/t.csv"

now() { date +%s.%N; }
# Runs a command under /usr/bin/time, leaving its peak memory (KB) in $work/peak.
peak() { /usr/bin/time -f %M -o "$work/peak" "$@"; }

ours=()
theirs=()
ours_kb=()
theirs_kb=()
for ((i = 0; i < pairs; i++)); do
  data="$work/data$i"
  "$cli" --data "$data" init >/dev/null
  "$cli" --data "$data" user add Bench >/dev/null
  "$cli" --data "$data" --user Bench file add Checking >/dev/null
  t0=$(now)
  peak "$cli" --data "$data" --user Bench import "$work/t.qif" --file Checking >/dev/null
  t1=$(now)
  ours_kb+=("$(tail -1 "$work/peak")")
  peak ledger -f /dev/null convert "$work/t.csv" --input-date-format "%m/%d/%Y" \
    --account Assets:Checking >/dev/null
  t2=$(now)
  theirs_kb+=("$(tail -1 "$work/peak")")
  ours+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
  theirs+=("$(awk -v a="$t1" -v b="$t2" 'BEGIN {print b - a}')")
  rm -rf "$data"
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
m_ours=$(median "${ours[@]}")
m_theirs=$(median "${theirs[@]}")
printf 'import of %d transactions, median of %d pairs\n' "$rows" "$pairs"
printf '  ledgerine-cli import (QIF): %.3f s\n' "$m_ours"
printf '  ledger convert (CSV):       %.3f s\n' "$m_theirs"
printf '  ratio:                      %.2fx\n' "$(awk -v a="$m_ours" -v b="$m_theirs" 'BEGIN {print a / b}')"
printf '  peak memory: ledgerine-cli %d MB, ledger %d MB\n' \
  "$(( $(median "${ours_kb[@]}") / 1024 ))" "$(( $(median "${theirs_kb[@]}") / 1024 ))"
