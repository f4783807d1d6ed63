#!/usr/bin/env bash
# make bench-scale: the register, the main window, the register report, import
# and backup at 100,000 and 1,000,000 transactions, each beside its plain
# baseline where it has one, measured side by side (the machine may be shared,
# so the ratios are what to read; the times are medians of PAIRS runs).
#
# The databases are made once and kept in ${XDG_CACHE_HOME:-~/.cache}/ledgerine-bench,
# made again only when missing or when their generator changed.
#
# usage: bench/scale/bench-scale.sh BUILD-DIR [PAIRS] [ROWS...]
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
pairs=${2:-3}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)

here=$(cd "$(dirname "$0")" && pwd)
bench=$(cd "$here/.." && pwd)
cli="$build/ledgerine-cli"
[ -x "$cli" ] || { echo "ledgerine-cli not found in $build" >&2; exit 1; }
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ledgerine-bench
mkdir -p "$cache"
"$bench/../scripts/install-deps.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The database of ROWS transactions as the comparison scripts make theirs:
# user Bench, a small file Savings and the file Checking holding the rows.
database() {
  local rows=$1 dir="$cache/scale-$1"
  local stamp
  stamp=$(sha256sum <"$bench/compare/gen_transactions.py" | cut -d' ' -f1)
  if [ "$(cat "$dir/stamp" 2>/dev/null)" != "$stamp" ] || [ ! -d "$dir/data" ]; then
    echo "making the database of $rows transactions in $dir" >&2
    rm -rf "$dir"
    mkdir -p "$dir"
    python3 "$bench/compare/gen_transactions.py" "$rows" "$dir/t.qif" "$dir/t.csv"
    local data="$dir/data.tmp"
    "$cli" --data "$data" init >/dev/null
    "$cli" --data "$data" user add Bench >/dev/null
    "$cli" --data "$data" --user Bench file add Savings >/dev/null
    "$cli" --data "$data" --user Bench file add Checking >/dev/null
    "$cli" --data "$data" --user Bench import "$dir/t.qif" --file Checking >/dev/null
    mv "$data" "$dir/data"
    echo "$stamp" >"$dir/stamp"
  fi
  echo "$dir/data"
}

# The plain query in the engine's own shell, with the program's key derivation
# and its engine settings (page size, temporary storage in memory, the same
# page cache), so that a ratio shows what the program adds to the query.
plain_preamble() {
  local password=Harbor274615 cache_kib
  cache_kib=$(grep -o 'kPageCacheKiB = [0-9]*' "$bench/../src/engine/Database.cpp" | grep -o '[0-9]*$')
  printf "PRAGMA key = '%s'; PRAGMA cipher_page_size = 4096; PRAGMA temp_store = MEMORY; PRAGMA cache_size = -%s;\n" \
    "$password" "$cache_kib"
}

# The register view's rows as the program reads them, joined to their names.
joined() {
  echo "SELECT r.RegisterID, r.PayTypeID, r.FileID, r.TransDate, p.PayType, r.MemoID, r.PayeeID,
r.CheckNo, y.Payee, m.Memo, r.Amount, r.Expense, r.ClearDate, r.Tag, r.Print FROM register r
LEFT JOIN paytype p ON p.PayTypeID = r.PayTypeID LEFT JOIN payee y ON y.PayeeID = r.PayeeID
LEFT JOIN memo m ON m.MemoID = r.MemoID WHERE r.FileID = '$1'"
}

row() { printf '  %-34s %s\n' "$1" "$2"; }

# Our command and the plain query side by side: "ours s / plain s = ratio".
versus() {
  local label=$1 ours=$2 sql=$3 db=$4
  printf '%s\n%s\n' "$(plain_preamble)" "$sql" >"$work/plain.sql"
  read -r a b r < <(nice "$here/side-by-side.sh" "$pairs" "$ours" "sqlcipher '$db' <'$work/plain.sql'")
  row "$label" "$(printf '%.2f s / plain %.2f s = %.2fx' "$a" "$b" "$r")"
}

# Wall time and peak memory of one run.
peak() {
  local label=$1
  shift
  nice /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
  read -r secs kb <"$work/time"
  row "$label" "$(printf '%.2f s, peak %d MB' "$secs" $((kb / 1024)))"
}

for rows in "${sizes[@]}"; do
  data=$(database "$rows")
  db="$data/ledgerine.dat"
  c="'$cli' --data '$data' --user Bench"
  file_id=$(printf '%s\n%s\n' "$(plain_preamble)" \
    "SELECT FileID FROM file WHERE FileName = 'Checking';" | sqlcipher "$db")
  rows_sql=$(joined "$file_id")
  by_payee="ORDER BY y.Payee ASC, r.Amount DESC, r.RegisterID"
  by_date="ORDER BY r.TransDate, r.RegisterID"
  one_payee="AND y.Payee LIKE 'Pharmacy%'"
  sort="--sort 'Payee.Payee= ASC;Register.Amount= DESC'"

  echo "== $rows transactions (medians of $pairs, against the plain query side by side)"
  versus "totals" "$c totals --file Checking" \
    "SELECT SUM(Amount), SUM(CASE WHEN ClearDate IS NOT NULL THEN Amount END) FROM register
     WHERE FileID = '$file_id';" "$db"
  versus "register sorted by payee" "$c register --file Checking $sort" \
    "$rows_sql $by_payee;" "$db"
  versus "register filtered to one payee" "$c register --file Checking --filter Payee=Pharmacy" \
    "$rows_sql $one_payee $by_date;" "$db"
  versus "register sorted and filtered" "$c register --file Checking $sort --filter Payee=Pharmacy" \
    "$rows_sql $one_payee $by_payee;" "$db"

  if [ -x "$build/ledgerine" ]; then
    opening=$(nice "$bench/compare/startup-time.sh" "$build" "$rows" "$pairs" "$data" 2>/dev/null | sed -n 1p)
    row "main window open" "${opening##*: }"
  fi
  peak "report register to PDF" bash -c "$c report register --file Checking --out '$work/register.pdf'"

  echo "  import of a QIF file, against ledger convert:"
  nice "$bench/compare/compare-ledger.sh" "$build" "$rows" "$pairs" | tail -n +2 | sed 's/^/  /'

  if [ -x "$build/bench/bench_backup" ]; then
    # The benchmark's own generated database, kept in the cache folder too and
    # made again when its generator changed.
    bench_stamp=$(sha256sum <"$bench/support/BenchDatabase.cpp" | cut -d' ' -f1)
    if [ "$(cat "$cache/bench-database.stamp" 2>/dev/null)" != "$bench_stamp" ]; then
      rm -rf "$cache"/ledgerine-bench-*
      echo "$bench_stamp" >"$cache/bench-database.stamp"
    fi
    echo "  backup and restore, against a plain zlib loop (throughput ratios):"
    TMPDIR="$cache" nice "$build/bench/bench_backup" --transactions="$rows" \
      2>/dev/null | grep -E 'throughput|bytes$' | sed 's/^/    /'
  fi
done
