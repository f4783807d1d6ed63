#pragma once

#include <QString>
#include <QStringList>

// Splits a text at every occurrence of a divider, found with letter case ignored.
// Adjacent dividers and a leading divider give empty pieces; a trailing divider
// gives no empty last piece; a text without the divider is one piece and an
// empty text gives none.
class TParser {
public:
    TParser(const QString& divider, const QString& text);

    const QStringList& pieces() const { return pieces_; }
    qsizetype count() const { return pieces_.size(); }
    // The piece at index, or an empty text past the last one.
    QString piece(qsizetype index) const { return pieces_.value(index); }

    static QStringList split(const QString& divider, const QString& text);

private:
    QStringList pieces_;
};
