/*
 * Parses the two typed dates in one loop, storing each in its half of the range.
 */
#include "printing/reports/ReportDates.h"

#include "platform/RegionalText.h"

namespace ReportDates {

std::optional<Range> read(const QString& begin, const QString& end, const Regional& regional,
                          QString* error) {
    Range r;
    // Begin comes first, so when both texts are wrong the message names begin. On success error is
    // left untouched.
    for (const auto& [text, date] : {std::pair{&begin, &r.begin}, std::pair{&end, &r.end}}) {
        const auto parsed = RegionalText::parseDate(text->trimmed(), regional);
        if (!parsed) {
            *error = QStringLiteral("'%1' is not a valid date, try again!").arg(*text);
            return std::nullopt;
        }
        *date = *parsed;
    }
    return r;
}

} // namespace ReportDates
