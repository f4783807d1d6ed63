/*
 * Renames the payees of staged rows by the user's rules and fills in memo and pay type where a
 * rule gives them. A rule can be tested on one text or the whole list applied to a table, and both
 * ways share one matching function, so they agree on what matches. The rules' names and
 * descriptions are made here as well.
 */
#include "transfer/PayeeRule.h"

#include "transfer/ReaderText.h"
#include "transfer/StagingTable.h"

#include <QRegularExpression>

namespace {

// "*" any text, "?" one character, the rest as written; the whole text must
// match. Bank texts hold "/" often, so it is no path separator here.
QRegularExpression patternOf(const QString& text) {
    // "shop?1*" becomes "\A(?:shop.1.*)\z". The anchors make the whole text match, and \z, unlike
    // $, does not accept a line break left over at the end.
    QString re = QStringLiteral("\\A(?:");
    for (const QChar c : text) {
        if (c == u'*')
            re += QLatin1String(".*");
        else if (c == u'?')
            re += u'.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    re += QLatin1String(")\\z");
    return QRegularExpression(re, QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption);
}

// The pattern is read for Match::Pattern alone. Blanks around the bank text are ignored except by
// Contains, which searches it as it stands. Callers must rule out an empty rule text first.
bool matchesWith(const PayeeRule& rule, const QRegularExpression* pattern, const QString& text) {
    switch (rule.match) {
    case PayeeRule::Match::Contains: return text.contains(rule.text, Qt::CaseInsensitive);
    case PayeeRule::Match::StartsWith:
        return text.trimmed().startsWith(rule.text, Qt::CaseInsensitive);
    case PayeeRule::Match::Pattern: return pattern->match(text.trimmed()).hasMatch();
    }
    return false;
}

} // namespace

bool PayeeRule::matches(const QString& bankText) const {
    // Every text contains and starts with the empty string, so an empty rule would otherwise match
    // every row.
    if (text.isEmpty())
        return false;
    const QRegularExpression pattern = match == Match::Pattern ? patternOf(text)
                                                                : QRegularExpression();
    return matchesWith(*this, &pattern, bankText);
}

QString PayeeRule::matchName(Match match) {
    switch (match) {
    case Match::Contains: return QStringLiteral("contains");
    case Match::StartsWith: return QStringLiteral("starts with");
    case Match::Pattern: return QStringLiteral("pattern");
    }
    return {};
}

// The target is written only on success, so a caller's value survives an unknown name.
bool PayeeRule::matchFromName(const QString& name, Match* match) {
    for (Match m : {Match::Contains, Match::StartsWith, Match::Pattern})
        if (name.compare(matchName(m), Qt::CaseInsensitive) == 0) {
            *match = m;
            return true;
        }
    return false;
}

QString PayeeRule::describe() const {
    QString text = QStringLiteral("%1 \"%2\" -> %3").arg(matchName(match), this->text, payee);
    if (!memo.isEmpty())
        text += QStringLiteral(", memo \"%1\"").arg(memo);
    if (!payType.isEmpty())
        text += QStringLiteral(", pay type %1").arg(payType);
    return text;
}

namespace PayeeRules {

// Rules are tried in list order and the first match settles the row, so a specific rule must stand
// before a general one. Returns the number of rows matched, including those whose cells already
// held the rule's values.
int apply(const QList<PayeeRule>& rules, StagingTable& table) {
    if (rules.isEmpty())
        return 0;
    // Compiled once per rule instead of once per row; the other kinds get an empty placeholder so
    // that both lists share one index.
    QList<QRegularExpression> patterns;
    for (const PayeeRule& r : rules)
        patterns << (r.match == PayeeRule::Match::Pattern ? patternOf(r.text)
                                                          : QRegularExpression());
    int changed = 0;
    for (qsizetype row = 0; row < table.rowCount(); ++row) {
        // Taken before the cell is overwritten, since it is needed again below to keep the bank's
        // wording.
        const QString bank = table.cell(row, StagingTable::Payee);
        for (qsizetype i = 0; i < rules.size(); ++i) {
            const PayeeRule& rule = rules[i];
            if (rule.text.isEmpty() || !matchesWith(rule, &patterns[i], bank))
                continue;
            table.setCell(row, StagingTable::Payee, rule.payee);
            if (!rule.memo.isEmpty())
                table.setCell(row, StagingTable::Memo, rule.memo);
            // A pay type makes a row an expense: deposits and checks keep theirs.
            const QString pay = table.cell(row, StagingTable::PayCell).trimmed();
            if (!rule.payType.isEmpty() && !pay.isEmpty() &&
                !ReaderText::isNonZeroWholeNumber(pay))
                table.setCell(row, StagingTable::PayCell, rule.payType);
            // The bank's wording is stored only when the rename changed it; a difference in case
            // alone counts as a change.
            if (bank != rule.payee)
                table.setBankText(row, bank);
            ++changed;
            break;
        }
    }
    return changed;
}

} // namespace PayeeRules
