#!/usr/bin/env bash
# Kills writing ledgerine-cli commands with SIGKILL at a random moment and
# checks what the next start finds: a database that passes the integrity
# check, all or none of a command's rows, never a mixed restore, never an
# incomplete backup under its final name.
#
#   scripts/crash-runs.sh [RUNS] [BUILD-DIR]     (defaults: 1000, build)
#
# Exit status 0 when every run passed.
set -uo pipefail

runs=${1:-1000}
build=${2:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
cli=$(cd "$here" && realpath "$build/ledgerine-cli")
[ -x "$cli" ] || { echo "ledgerine-cli is not built in $build" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ledgerine-crash.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The program's settings stay out of the user's own folders.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
unset LEDGERINE_PASSWORD LEDGERINE_IMPORT_PASSWORD
export LC_ALL=C.UTF-8

IMPORT_ROWS=${IMPORT_ROWS:-20000}  # fewer for a quick local look
BILLS=6

cli_in() { # DATA-DIR ARGS...: the command, quiet
  local d=$1; shift
  "$cli" --data "$d" --user Ann "$@" </dev/null
}

rows_of() { # DATA-DIR FILE: rows of a register file, -1 when it does not exist
  local out
  if ! out=$(cli_in "$1" register --file "$2" 2>/dev/null); then
    echo -1
    return
  fi
  echo $(( $(printf '%s\n' "$out" | wc -l) - 1 ))
}

# --- the starting data directory -------------------------------------------
base=$work/base
cli_in "$base" init >/dev/null
"$cli" --data "$base" user add Ann </dev/null >/dev/null
cli_in "$base" file add Checking --begin 100 >/dev/null
# 25 rows, and weekly bills that the scan turns into due rows.
python3 - "$work/start.qif" <<'EOF'
import sys
with open(sys.argv[1], "w") as f:
    f.write("!Type:Bank\n")
    for i in range(1, 26):
        f.write(f"D01/{i % 28 + 1:02d}/2024\nT-{i}.50\nPStore {i % 4}\n^\n")
EOF
cli_in "$base" import "$work/start.qif" --file Checking >/dev/null || { echo "cannot import" >&2; exit 2; }
for i in $(seq 1 $BILLS); do
  cli_in "$base" recurring add --file Checking --next "$(date -d "+$i days" +%F)" \
    --repeat Weekly --payee "Bill $i" --amount "$i.00" >/dev/null ||
    { echo "cannot add a recurring item" >&2; exit 2; }
done
cli_in "$base" due scan --file Checking --today "$(date -d '+70 days' +%F)" >/dev/null
base_rows=$(rows_of "$base" Checking)

# The restore's archive holds a different database: one more file, "Restored".
other=$work/other
cp -a "$base" "$other"
cli_in "$other" file add Restored --begin 1 >/dev/null
cli_in "$other" add --file Checking --date 2024-01-02 --payee "Only restored" --amount 1 >/dev/null
other_rows=$(rows_of "$other" Checking)
cli_in "$other" backup "$work/other.001" >/dev/null || { echo "cannot back up" >&2; exit 2; }

# The import file, in the date form the program reads with its settings.
datefmt=""
for f in '%m/%d/%Y' '%d/%m/%Y' '%Y-%m-%d' '%d.%m.%Y' '%m/%d/%y'; do
  printf '!Type:Bank\nD%s\nT-1.00\nPProbe\n^\n' "$(date -d 2024-01-15 +"$f")" >"$work/probe.qif"
  if cli_in "$base" import "$work/probe.qif" --file Checking --dry-run >/dev/null 2>&1; then
    datefmt=$f
    break
  fi
done
[ -n "$datefmt" ] || { echo "no date form reads back" >&2; exit 2; }
python3 - "$work/big.qif" "$IMPORT_ROWS" "$datefmt" <<'EOF'
import sys, datetime
path, n, fmt = sys.argv[1], int(sys.argv[2]), sys.argv[3]
start = datetime.date(2024, 1, 1)
with open(path, "w") as f:
    f.write("!Type:Bank\n")
    for i in range(n):
        d = (start + datetime.timedelta(days=i % 365)).strftime(fmt)
        f.write(f"D{d}\nT-{i % 500 + 1}.{i % 100:02d}\nPImport payee {i % 300}\nMRow {i}\n^\n")
EOF

# --- one command ------------------------------------------------------------
commands=(import due saveas restore repair backup)

start_command() { # NAME DATA-DIR RUN-DIR: starts it in the background, sets pid
  local d=$2 r=$3 args
  case $1 in
    import)  args=(import "$work/big.qif" --file Checking) ;;
    due)     args=(due post --file Checking) ;;
    saveas)  args=(saveas --file Checking --to Copy --begin 5) ;;
    restore) args=(restore "$work/other.001" --yes) ;;
    repair)  args=(repair) ;;
    backup)  args=(backup "$r/out.001") ;;
  esac
  # A plain command, so that the pid is the program's own and the kill hits it.
  "$cli" --data "$d" --user Ann "${args[@]}" </dev/null >/dev/null 2>&1 &
  pid=$!
}

# Seconds (as milliseconds) each command takes when left alone, to spread the
# kills over its whole run.
declare -A took
for c in "${commands[@]}"; do
  r=$work/measure-$c
  mkdir -p "$r"
  cp -a "$base" "$r/data"
  t0=$(date +%s%N)
  start_command "$c" "$r/data" "$r"
  wait "$pid" || { echo "$c fails when left alone" >&2; exit 2; }
  took[$c]=$(( ($(date +%s%N) - t0) / 1000000 ))
  # The due rows that a whole posting adds.
  [ "$c" = due ] && due_rows=$(( $(rows_of "$r/data" Checking) - base_rows ))
  rm -rf "$r"
done

# What a run left behind; prints the fault, nothing when sound.
check_run() { # NAME DATA-DIR RUN-DIR
  local c=$1 d=$2 r=$3 n copy restored
  [ -f "$d/ledgerine.dat" ] || { echo "the database file is gone"; return; }
  if ! out=$(cli_in "$d" check 2>&1); then echo "integrity: $out"; return; fi
  n=$(rows_of "$d" Checking)
  case $c in
    import)
      [ "$n" -eq "$base_rows" ] || [ "$n" -eq $(( base_rows + IMPORT_ROWS )) ] ||
        echo "import left $(( n - base_rows )) of $IMPORT_ROWS rows" ;;
    due)
      [ "$n" -eq "$base_rows" ] || [ "$n" -eq $(( base_rows + due_rows )) ] ||
        echo "due post left $(( n - base_rows )) of $due_rows rows" ;;
    saveas)
      copy=$(rows_of "$d" Copy)
      [ "$n" -eq "$base_rows" ] || echo "the source file changed: $n rows"
      [ "$copy" -eq -1 ] || [ "$copy" -eq "$base_rows" ] ||
        echo "save as left a file of $copy of $base_rows rows" ;;
    restore)
      restored=$(rows_of "$d" Restored)
      if [ "$restored" -eq -1 ]; then
        [ "$n" -eq "$base_rows" ] || echo "old database with $n rows"
      else
        [ "$n" -eq "$other_rows" ] || echo "mixed restore: $n rows"
      fi ;;
    repair)
      [ "$n" -eq "$base_rows" ] || echo "repair left $n of $base_rows rows" ;;
    backup)
      [ "$n" -eq "$base_rows" ] || echo "the backup changed the database: $n rows"
      if [ -f "$r/out.001" ]; then
        mkdir -p "$r/verify"
        if ! out=$(cli_in "$r/verify/data" restore "$r/out.001" --yes 2>&1); then
          echo "a backup under its final name does not restore: $out"
        elif [ "$(rows_of "$r/verify/data" Checking)" -ne "$base_rows" ]; then
          echo "the backup holds other rows"
        fi
      fi ;;
  esac
}

# --- the runs ---------------------------------------------------------------
declare -A killed finished failed
passed=0
for c in "${commands[@]}"; do killed[$c]=0; finished[$c]=0; failed[$c]=0; done
for i in $(seq 1 "$runs"); do
  c=${commands[$(( (i - 1) % ${#commands[@]} ))]}
  r=$work/run
  rm -rf "$r"
  mkdir -p "$r"
  cp -a "$base" "$r/data"
  # A moment from the start to a little past the usual end.
  delay_ms=$(( RANDOM * 32768 + RANDOM ))
  delay_ms=$(( delay_ms % (took[$c] * 12 / 10 + 1) ))
  start_command "$c" "$r/data" "$r"
  sleep "$(printf '%d.%03d' $(( delay_ms / 1000 )) $(( delay_ms % 1000 )))"
  if kill -KILL "$pid" 2>/dev/null; then
    killed[$c]=$(( killed[$c] + 1 ))
  else
    finished[$c]=$(( finished[$c] + 1 ))
  fi
  wait "$pid" 2>/dev/null
  problem=$(check_run "$c" "$r/data" "$r")
  if [ -z "$problem" ]; then
    passed=$(( passed + 1 ))
  else
    failed[$c]=$(( failed[$c] + 1 ))
    echo "run $i ($c, killed after ${delay_ms} ms): $problem"
    mkdir -p "$here/$build/crash-failures"
    cp -a "$r" "$here/$build/crash-failures/run-$i-$c"
  fi
done
rm -rf "$work/run"

echo "Crash runs: $runs, passed: $passed, failed: $(( runs - passed ))"
for c in "${commands[@]}"; do
  printf '  %-8s %5d ms alone; killed %d, finished first %d, failed %d\n' \
    "$c" "${took[$c]}" "${killed[$c]}" "${finished[$c]}" "${failed[$c]}"
done
[ "$passed" -eq "$runs" ]
