/*
 * Splits text at a divider that is matched without regard to case; empty text gives no pieces, and
 * an empty divider gives the whole text as one.
 */
#include "platform/TParser.h"

TParser::TParser(const QString& divider, const QString& text) : pieces_(split(divider, text)) {}

QStringList TParser::split(const QString& divider, const QString& text) {
    QStringList out;
    if (text.isEmpty())
        return out;
    if (divider.isEmpty()) {
        out << text;
        return out;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(divider, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        // Neighbouring dividers yield an empty piece: "a;;b;" split at ";" gives "a", "" and "b".
        out << text.mid(from, at - from);
        from = at + divider.size();
    }
    // A trailing divider closes the last piece instead of opening an empty one.
    if (from < text.size())
        out << text.mid(from);
    return out;
}
