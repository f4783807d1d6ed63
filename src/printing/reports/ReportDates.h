#pragma once

#include "platform/Regional.h"

#include <QDate>
#include <QString>
#include <optional>

// The date range of the summary reports, as typed in the regional short date
// format (two-digit years fall into 1950..2049).
namespace ReportDates {

struct Range {
    QDate begin;
    QDate end;
};

// Both dates, or empty with error set to the first failure followed by
// ", try again!". The order of the dates is not checked: a begin after the
// end finds nothing.
std::optional<Range> read(const QString& begin, const QString& end, const Regional& regional,
                          QString* error);

} // namespace ReportDates
