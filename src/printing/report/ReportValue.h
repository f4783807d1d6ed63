#pragma once

#include "data/Money.h"
#include "platform/Regional.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <variant>

// A value in a report: a dataset column, a calculated field or the result of a
// formula. Money stays exact through totals.
using ReportValue = std::variant<std::monostate, qint64, double, Money, QDate, QString, bool>;

namespace ReportValues {

bool isNull(const ReportValue& v);
// Numbers, money and non-empty texts other than "0"/"false" are true.
bool truth(const ReportValue& v);
std::optional<double> number(const ReportValue& v);
// Three-way order: null first, numbers by value (money included), dates,
// then texts without regard to letter case.
int compare(const ReportValue& a, const ReportValue& b);

// The text shown for a value: format "" (plain), "money", "date", "number",
// "integer"; an unknown format shows the plain text.
QString toText(const ReportValue& v, const QString& format, const Regional& regional);
// The typed value behind a shown text, for exports: qlonglong, double (money
// too), QDate or QString; null for null.
QVariant toVariant(const ReportValue& v);
ReportValue fromVariant(const QVariant& v);
// A spreadsheet number format that shows money as toText(..., "money") does:
// the currency text, its place and the negative form of the settings.
QString spreadsheetMoneyFormat(const Regional& regional);

} // namespace ReportValues
