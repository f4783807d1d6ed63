#pragma once

#include <QList>
#include <QString>

class StagingTable;

// A rule that turns a bank's text for a payment into the payee the user
// knows it by ("POS 1234 SQ *BLUE BOTTLE COFFEE" to "Blue Bottle Coffee"),
// optionally with a memo and a pay type.
struct PayeeRule {
    enum class Match { Contains, StartsWith, Pattern };

    QString id;
    Match match = Match::Contains;
    QString text;     // compared ignoring letter case; a pattern takes * and ?
    QString payee;
    QString memo;     // empty keeps the row's memo
    QString payType;  // empty keeps the row's pay type; withdrawals only

    bool matches(const QString& bankText) const;

    // "contains", "starts with", "pattern".
    static QString matchName(Match match);
    static bool matchFromName(const QString& name, Match* match);
    // "contains \"SQ *BLUE BOTTLE\" -> Blue Bottle Coffee".
    QString describe() const;
};

namespace PayeeRules {

// Gives each row of the reader columns whose payee a rule matches (the first
// rule that matches, in list order) that rule's payee, memo and pay type;
// the bank's text stays with the row. Returns the rows changed.
int apply(const QList<PayeeRule>& rules, StagingTable& table);

} // namespace PayeeRules
