#!/usr/bin/env bash
# Start-up time measured from outside the program: a database with a register
# file of N transactions (and a second, small file, so that the file chooser
# opens over the main window), then the desktop program started under a
# virtual display several times, each timed from launch until the chooser's
# window is on the screen. Prints the median. Given DATA-DIR, a database made so
# before (user Bench, files Savings and Checking, ROWS in Checking) is used
# instead of a new one.
#
# usage: bench/compare/startup-time.sh BUILD-DIR [ROWS] [RUNS] [DATA-DIR]
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
rows=${2:-100000}
runs=${3:-5}
given_data=${4:-}
cli="$build/ledgerine-cli"
app="$build/ledgerine"
[ -x "$cli" ] && [ -x "$app" ] || { echo "ledgerine and ledgerine-cli not found in $build" >&2; exit 1; }

for tool in xdotool xvfb-run; do
  if ! command -v "$tool" >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xdotool xvfb xauth
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
if [ -n "$given_data" ]; then
  data=$(cd "$given_data" && pwd)
else
  python3 "$(dirname "$0")/gen_transactions.py" "$rows" "$work/t.qif" "$work/t.csv"
  "$cli" --data "$data" init >/dev/null
  "$cli" --data "$data" user add Bench >/dev/null
  "$cli" --data "$data" --user Bench file add Savings >/dev/null
  "$cli" --data "$data" --user Bench file add Checking >/dev/null
  "$cli" --data "$data" --user Bench import "$work/t.qif" --file Checking >/dev/null
fi

cat > "$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
# Runs inside the virtual display: one timing per line, in seconds.
app=$1 data=$2 runs=$3
# The virtual display may still be starting (or another one starting beside it
# on a shared machine): the first run waits until it answers.
for ((w = 0; w < 200; w++)); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done
for ((i = 0; i < runs; i++)); do
  t0=$(date +%s.%N)
  "$app" "$data" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Files for ' >/dev/null 2>&1; do
    sleep 0.005
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its file chooser showed" >&2; exit 1; }
  done
  t1=$(date +%s.%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}'
done
INNER
chmod +x "$work/measure.sh"
times=$(xvfb-run -a "$work/measure.sh" "$app" "$data" "$runs")
median=$(printf '%s\n' $times | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}')
printf 'start-up with %d transactions, until the file chooser shows (median of %d): %.3f s\n' \
  "$rows" "$runs" "$median"
printf '  runs: %s\n' "$(echo $times)"
