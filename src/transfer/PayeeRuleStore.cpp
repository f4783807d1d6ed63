/*
 * Keeps payee rules as table rows, with one prepared statement or two behind each method.
 * Statements filter by user as well as by rule, so a rule id alone cannot reach another user's
 * row. A position number, given when a rule is added, sets the order in which the list comes back,
 * and so which rule gets to match first.
 */
#include "transfer/PayeeRuleStore.h"

#include "data/RecordId.h"
#include "data/Schema.h"
#include "engine/Database.h"

namespace {

// The rule's own columns, ?3 to ?7 of an insert or update.
Statement& bindRule(Statement& s, const PayeeRule& rule) {
    // The kind is stored by name, so list() must be able to read back what matchName writes.
    return s.bind(3, PayeeRule::matchName(rule.match))
        .bind(4, rule.text)
        .bind(5, rule.payee)
        .bind(6, rule.memo)
        .bind(7, rule.payType);
}

} // namespace

PayeeRuleStore::PayeeRuleStore(const Database& db) : db_(db) {}

QList<PayeeRule> PayeeRuleStore::list(const QString& userId) const {
    Statement s = db_.prepare(u"SELECT RuleID, MatchKind, MatchText, Payee, Memo, PayType FROM " +
                              Schema::PayeeRuleTable +
                              u" WHERE UserID = ?1 ORDER BY Position, RuleID");
    // RuleID settles equal positions, which keeps the order the same from call to call.
    s.bind(1, userId);
    QList<PayeeRule> rules;
    while (s.step()) {
        PayeeRule rule;
        rule.id = s.text(0);
        // A row whose kind has no known name is left out of the list but stays in the table.
        if (!PayeeRule::matchFromName(s.text(1), &rule.match))
            continue;
        rule.text = s.text(2);
        rule.payee = s.text(3);
        rule.memo = s.text(4);
        rule.payType = s.text(5);
        rules << rule;
    }
    return rules;
}

QString PayeeRuleStore::add(const QString& userId, PayeeRule rule) const {
    rule.id = NewRecordId();
    Statement last = db_.prepare(u"SELECT COALESCE(MAX(Position), 0) FROM " +
                                 Schema::PayeeRuleTable + u" WHERE UserID = ?1");
    last.bind(1, userId);
    // With positions 1, 2 and 5 the new rule gets 6; a user without rules starts at 1.
    const qint64 position = last.step() ? last.integer(0) + 1 : 1;
    Statement insert = db_.prepare(
        u"INSERT INTO " + Schema::PayeeRuleTable +
        u" (RuleID, UserID, MatchKind, MatchText, Payee, Memo, PayType, Position) "
        u"VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    bindRule(insert.bind(1, rule.id).bind(2, userId), rule).bind(8, position).exec();
    return rule.id;
}

bool PayeeRuleStore::update(const QString& userId, const PayeeRule& rule) const {
    // Position is not set here, so an edited rule keeps its turn.
    Statement s = db_.prepare(u"UPDATE " + Schema::PayeeRuleTable +
                              u" SET MatchKind = ?3, MatchText = ?4, Payee = ?5, Memo = ?6, "
                              u"PayType = ?7 WHERE RuleID = ?1 AND UserID = ?2");
    bindRule(s.bind(1, rule.id).bind(2, userId), rule).exec();
    // Read straight after exec(), before another write can replace the count; false means no row
    // had both ids.
    return db_.changes() > 0;
}

bool PayeeRuleStore::remove(const QString& userId, const QString& ruleId) const {
    db_.prepare(u"DELETE FROM " + Schema::PayeeRuleTable + u" WHERE RuleID = ?1 AND UserID = ?2")
        .bind(1, ruleId)
        .bind(2, userId)
        .exec();
    return db_.changes() > 0;
}
