/*
 * Reads dates by a chosen order of day, month and year, and words that order for the user. A
 * reading turns the order into its pattern for RegionalText::parseDate; guess repeats this over
 * all texts for one order after another, and offerText phrases the resulting question.
 */
#include "transfer/DateOrder.h"

#include "platform/RegionalText.h"

#include <algorithm>

namespace DateOrders {

QString name(DateOrder order) {
    switch (order) {
    case DateOrder::Dmy: return QStringLiteral("dmy");
    case DateOrder::Mdy: return QStringLiteral("mdy");
    case DateOrder::Ymd: return QStringLiteral("ymd");
    }
    return {};
}

std::optional<DateOrder> fromName(const QString& text) {
    // Compares with what name gives, so both directions share one spelling; "DMY" matches too.
    for (DateOrder order : {DateOrder::Dmy, DateOrder::Mdy, DateOrder::Ymd})
        if (text.compare(name(order), Qt::CaseInsensitive) == 0)
            return order;
    return std::nullopt;
}

QString pattern(DateOrder order) {
    switch (order) {
    case DateOrder::Dmy: return QStringLiteral("d/m/yyyy");
    case DateOrder::Mdy: return QStringLiteral("m/d/yyyy");
    case DateOrder::Ymd: return QStringLiteral("yyyy/m/d");
    }
    return {};
}

QString describe(DateOrder order) {
    switch (order) {
    case DateOrder::Dmy: return QStringLiteral("day first (dd/mm/yyyy)");
    case DateOrder::Mdy: return QStringLiteral("month first (mm/dd/yyyy)");
    case DateOrder::Ymd: return QStringLiteral("year first (yyyy/mm/dd)");
    }
    return {};
}

std::optional<QDate> read(QStringView text, DateOrder order, const Regional& regional) {
    return RegionalText::parseDate(text, pattern(order), regional.dateSeparator);
}

std::optional<DateOrder> guess(const QStringList& dateTexts, const Regional& regional) {
    // An empty list counts as all read and ends here with no order.
    const bool allReadAsUsual = std::all_of(dateTexts.begin(), dateTexts.end(), [&](const QString& t) {
        return RegionalText::parseDate(t, regional).has_value();
    });
    if (allReadAsUsual)
        return std::nullopt;
    std::optional<DateOrder> found;
    for (DateOrder order : {DateOrder::Dmy, DateOrder::Mdy, DateOrder::Ymd}) {
        const bool all = std::all_of(dateTexts.begin(), dateTexts.end(), [&](const QString& t) {
            return read(t, order, regional).has_value();
        });
        if (!all)
            continue;
        // Two orders that both read every date leave the file's own one open.
        if (found)
            return std::nullopt;
        // Kept while the later orders are tried: if Dmy and Mdy both read every text, the loop
        // returns none without trying Ymd.
        found = order;
    }
    return found;
}

QString offerText(const QString& fileName, DateOrder order, const Regional& regional) {
    // This arg call fills all places in one pass, so a "%2" inside a file name stays as it is. The
    // section call keeps two words: "day first (dd/mm/yyyy)" gives "day first".
    return QStringLiteral("The dates in \"%1\" do not read in your short date format (%2), but "
                          "all of them read %3.\n\nRead the dates of this file %4?")
        .arg(fileName, regional.shortDateFormat, describe(order),
             describe(order).section(u' ', 0, 1));
}

} // namespace DateOrders
