#!/usr/bin/env bash
# Runs some test programs of a build folder side by side, one per core, and
# prints each one's output whole once it is done.
#
#   scripts/run-tests.sh BUILD-DIR SUBSYSTEM...    (runs BUILD-DIR/tests/test_SUBSYSTEM)
set -uo pipefail
build=${1:?build folder}
shift
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
jobs=$(nproc)
for t in "$@"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  ( "$build/tests/test_$t" --gtest_brief=1 >"$logs/$t" 2>&1; echo $? >"$logs/$t.rc" ) &
done
wait
status=0
for t in "$@"; do
  echo "== test_$t"
  cat "$logs/$t"
  [ "$(cat "$logs/$t.rc")" = 0 ] || { echo "test_$t failed" >&2; status=1; }
done
exit $status
