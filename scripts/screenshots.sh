#!/usr/bin/env bash
# Makes the pictures of docs/screenshots/: a demo database of a few months
# (two register files, recurring items, a bank statement to import) made with
# ledgerine-cli, then the windows shown under a virtual X display and saved.
# Usage: screenshots.sh [BUILD-DIR] [OUT-DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data

cli() { "$build/ledgerine-cli" --data "$data" --user Ann "$@" >/dev/null; }
day() { date -d "$1" +%Y-%m-%d; }   # a date relative to today

"$build/ledgerine-cli" --data "$data" init >/dev/null
"$build/ledgerine-cli" --data "$data" user add Ann >/dev/null
cli file add Checking --date "$(day '4 months ago')" --begin 2450.00
cli file add Household --date "$(day '4 months ago')" --begin 600.00

# Four months of an ordinary checking account: pay twice a month, rent and
# bills by check or automatic payment, groceries and fuel by card. Everything
# older than ten days has cleared the bank.
check=1041
for m in 3 2 1 0; do
  first=$(date -d "$(date +%Y-%m-01) -$m month" +%Y-%m-%d)
  on() { date -d "$first +$(($1 - 1)) days" +%Y-%m-%d; }
  for entry in \
    "1||Payroll - Northwind Traders|Salary|1180.00|income" \
    "1|Check|Maple Court Apartments|Rent|1175.00|" \
    "3|Debit Card|Green Basket Market|Groceries|86.42|" \
    "5|Auto Payment|City Power & Light|Electricity|74.18|" \
    "8|Check Card|Shell Station 118|Fuel|41.90|" \
    "10|Debit Card|Green Basket Market|Groceries|112.07|" \
    "12|Bank Online|Lakeside Internet|Internet|49.99|" \
    "15||Payroll - Northwind Traders|Salary|1180.00|income" \
    "16|Check|Dr. Ellen Moore|Dental visit|95.00|" \
    "17|Debit Card|Green Basket Market|Groceries|73.55|" \
    "20|ATM Withdraw|First Valley Bank ATM|Cash|60.00|" \
    "22|Check Card|Shell Station 118|Fuel|38.25|" \
    "24|Debit Card|Corner Pharmacy|Prescriptions|18.40|" \
    "26|Bank Online|Riverside Mutual|Car insurance|132.60|" \
    "28|Bank Fee|First Valley Bank|Monthly service fee|4.00|"; do
    IFS='|' read -r d pay payee memo amount kind <<<"$entry"
    when=$(on "$d")
    [[ "$when" > "$(day today)" ]] && continue
    args=(--file Checking --date "$when" --payee "$payee" --memo "$memo" --amount "$amount")
    [ -n "$pay" ] && args+=(--paytype "$pay")
    [ "$kind" = income ] && args+=(--income)
    if [ "$pay" = Check ]; then args+=(--checkno "$check"); check=$((check + 1)); fi
    [[ "$when" < "$(day '10 days ago')" ]] && args+=(--cleared "$(date -d "$when +3 days" +%Y-%m-%d)")
    cli add "${args[@]}"
  done
done
for entry in "2||From Checking|Monthly savings|200.00|income" \
             "9|Debit Card|Home Depot|Garden supplies|54.30|" \
             "21|Check|Kids' Swim Club|Lessons|80.00|"; do
  IFS='|' read -r d pay payee memo amount kind <<<"$entry"
  for m in 2 1 0; do
    when=$(date -d "$(date +%Y-%m-01) -$m month +$((d - 1)) days" +%Y-%m-%d)
    [[ "$when" > "$(day today)" ]] && continue
    args=(--file Household --date "$when" --payee "$payee" --memo "$memo" --amount "$amount")
    [ -n "$pay" ] && args+=(--paytype "$pay")
    [ "$kind" = income ] && args+=(--income)
    cli add "${args[@]}"
  done
done

# Recurring items; those due within their days-before come up for review.
cli recurring add --file Checking --next "$(day '+3 days')" --repeat Monthly --days-before 5 \
  --paytype Check --payee "Maple Court Apartments" --memo Rent --amount 1175.00
cli recurring add --file Checking --next "$(day '+1 day')" --repeat Monthly --days-before 3 \
  --paytype "Bank Online" --payee "Lakeside Internet" --memo Internet --amount 49.99
cli recurring add --file Checking --next "$(day '+2 days')" --repeat Biweekly --days-before 2 \
  --payee "Payroll - Northwind Traders" --memo Salary --amount 1180.00 \
  --income
cli recurring add --file Checking --next "$(day '+20 days')" --repeat Quarterly --days-before 7 \
  --paytype "Bank Online" --payee "County Water District" --memo Water --amount 88.10
cli due scan --file Checking

# A bank statement for the import wizard.
cat >"$work/statement.qif" <<QIF
!Type:Bank
D$(date -d '6 days ago' +%m/%d/%Y)
T-23.80
PBlue Door Cafe
MLunch
^
D$(date -d '5 days ago' +%m/%d/%Y)
T-64.15
PGreen Basket Market
MGroceries
^
D$(date -d '4 days ago' +%m/%d/%Y)
T-12.99
PStreamFlix
MSubscription
^
D$(date -d '3 days ago' +%m/%d/%Y)
T250.00
PState Tax Refund
MRefund
^
D$(date -d '2 days ago' +%m/%d/%Y)
T-45.10
PShell Station 118
MFuel
^
QIF

xvfb-run -a -s "-screen 0 1280x900x24" \
  "$build/ledgerine-screenshots" "$data" "$work/statement.qif" "$out"
ls "$out"
