#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build on its corpus, seeded from
# tests/fixtures/ by file type.
#
#   scripts/fuzz.sh BUILD-DIR RUNS [SECONDS]
#
# With SECONDS each target runs that long, otherwise RUNS executions. New
# inputs stay in BUILD-DIR/corpus/<target>; a crash, hang or leak leaves its
# input in BUILD-DIR/findings/ and the script fails.
set -uo pipefail
build=${1:?build folder}
runs=${2:-1000000}
seconds=${3:-}
here=$(cd "$(dirname "$0")/.." && pwd)
fixtures=$here/tests/fixtures
# Targets that need a file write it to memory where the machine has such a folder.
[ -d /dev/shm ] && export TMPDIR=/dev/shm

declare -A seeds=(
  [qif]="*.qif"
  [ofx]="*.ofx *.ofc *.qfx"
  [txt]="*.txt"
  [lrk]="*.lrk"
  [lr3]="*.lr3"
  [csv]="*.csv"
  [archive]="*.001"
  [settings]="*.ini"
  [template]="*.json *.ctf"
)
mkdir -p "$build/findings"
# One target per core at a time; each runs its full time or count.
jobs=${FUZZ_JOBS:-$(nproc)}

fuzz_one() { # TARGET: runs it and writes its line of the summary
  local t=$1 corpus=$build/corpus/$1 limit log start rc execs
  mkdir -p "$corpus"
  (cd "$fixtures" && for p in ${seeds[$t]}; do [ -f "$p" ] && cp -n "$p" "$here/$corpus/" 2>/dev/null || true; done)
  # Fixtures of earlier findings always run again.
  (cd "$fixtures" && for f in fuzz-"$t"-*; do [ -f "$f" ] && cp -n "$f" "$here/$corpus/" || true; done)
  if [ -n "$seconds" ]; then limit=(-max_total_time="$seconds"); else limit=(-runs="$runs"); fi
  log=$build/findings/$t.log
  start=$(date +%s)
  "$build/tests/fuzz/fuzz_$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" "$corpus" >"$log" 2>&1
  rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  printf '%-9s %10s executions in %4ds, corpus %5d files: %s\n' "$t" "${execs:-?}" \
    $(( $(date +%s) - start )) "$(ls "$corpus" | wc -l)" "$([ $rc -eq 0 ] && echo clean || echo "FOUND (see $log)")" \
    >"$build/findings/$t.summary"
}

targets=(qif ofx txt lrk lr3 csv archive settings template)
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  fuzz_one "$t" &
done
wait
status=0
for t in "${targets[@]}"; do
  cat "$build/findings/$t.summary"
  grep -q ': clean$' "$build/findings/$t.summary" || status=1
done
exit $status
