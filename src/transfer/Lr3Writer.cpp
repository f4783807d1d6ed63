#include "transfer/Lr3Writer.h"

#include "platform/RegionalText.h"

namespace {

constexpr QChar kBel = QChar(7);
constexpr QChar kVerticalTab = QChar(11);
constexpr QChar kRepeatFirst = QChar(254);

// Fields go out raw unless the reader would take them for something else: a
// field that begins with a double quote, holds a BEL, or is exactly "o" or
// code 254 (the reader's marks for an empty cell and for the row's first cell)
// is written in double quotes with its own quotes doubled. A line break cannot
// stand in a line: it is written as code 11, which the reader turns back into
// a line break.
QString field(const QString& text) {
    bool quote = text.startsWith(u'"') || text == QLatin1String("o") ||
                 (text.size() == 1 && text[0] == kRepeatFirst);
    bool breaks = false;
    for (const QChar c : text) {
        if (c == kBel)
            quote = true;
        else if (c == u'\r' || c == u'\n')
            breaks = true;
    }
    if (!quote && !breaks)
        return text;
    QString out;
    out.reserve(text.size() + 2);
    if (quote)
        out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += kVerticalTab;
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += kVerticalTab;
        } else if (c == u'"' && quote) {
            out += QLatin1String("\"\"");
        } else {
            out += c;
        }
    }
    if (quote)
        out += u'"';
    return out;
}

void appendLine(QString& out, std::initializer_list<QString> fields) {
    for (const QString& f : fields) {
        out += field(f);
        out += kBel;
    }
    out += QLatin1String("\r\n");
}

} // namespace

const QStringList& Lr3Writer::titles() {
    static const QStringList t = {QStringLiteral("Date"),      QStringLiteral("Pay Type"),
                                  QStringLiteral("Check No."), QStringLiteral("Payee"),
                                  QStringLiteral("Memo"),      QStringLiteral("Amount"),
                                  QStringLiteral("Balance"),   QStringLiteral("Cleared")};
    return t;
}

QString Lr3Writer::plainAmount(Money amount, const Regional& regional) {
    QString s = amount.toPlainString(4);
    const qsizetype dot = s.indexOf(u'.');
    if (dot >= 0) {
        qsizetype end = s.size();
        while (end > dot + 1 && s[end - 1] == u'0')
            --end;
        if (end == dot + 1)
            end = dot;
        s.truncate(end);
        if (s.size() > dot)
            s[dot] = regional.decimalSeparator;
    }
    return s;
}

QByteArray Lr3Writer::write(const std::vector<RegisterRow>& rows, const Regional& regional) {
    QString out;
    out.reserve(static_cast<qsizetype>(rows.size() + 1) * 80);
    const QStringList& t = titles();
    appendLine(out, {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]});
    for (const RegisterRow& r : rows) {
        appendLine(out, {RegionalText::formatDate(r.transDate, regional), r.payType,
                         r.checkNo ? QString::number(*r.checkNo) : QString(), r.payee, r.memo,
                         plainAmount(r.amount, regional), plainAmount(r.balance, regional),
                         r.clearDate.isValid() ? RegionalText::formatDate(r.clearDate, regional)
                                               : QString()});
    }
    return out.toUtf8();
}
