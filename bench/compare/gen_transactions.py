#!/usr/bin/env python3
"""Writes the same N bank transactions as a QIF file and as a CSV file.

usage: gen_transactions.py N OUT.qif OUT.csv
The mix resembles a checking account: card payments, checks, transfers and a
deposit every fifth row, over ten years, with a few payees and memos.
"""
import datetime
import sys

PAYEES = ["Corner Store", "Caf\u00e9 Ol\u00e9", "Landlord", "Employer Inc", "City Water",
          "Gas Station", "Pharmacy"]
KINDS = ["DEBIT", "EFT", "DEP", "", "INT"]


def main():
    n, qif_path, csv_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    start = datetime.date(2015, 1, 1)
    with open(qif_path, "w", encoding="utf-8", newline="\n") as qif, \
            open(csv_path, "w", encoding="utf-8", newline="\n") as csv:
        qif.write("!Type:Bank\n")
        csv.write("date,code,payee,note,amount\n")
        for i in range(n):
            d = (start + datetime.timedelta(days=(i * 7919) % 3650)).strftime("%m/%d/%Y")
            deposit = i % 5 == 0
            cents = 100 + (i * 37) % 250000
            amount = ("" if deposit else "-") + "%d.%02d" % (cents // 100, cents % 100)
            code = str(1000 + i) if i % 3 == 0 else KINDS[i % len(KINDS)]
            payee = PAYEES[i % len(PAYEES)]
            memo = "Memo %d" % (i % 100)
            qif.write("D%s\nT%s\nN%s\nP%s\nM%s\nLHousehold:Misc\nCX\n^\n"
                      % (d, amount, code, payee, memo))
            csv.write("%s,%s,%s,%s,%s\n" % (d, code, payee, memo, amount))


if __name__ == "__main__":
    main()
