#pragma once

#include "transfer/PayeeRule.h"

#include <QList>
#include <QString>

class Database;

// Each user's payee rules in the database, in the order they are tried.
// Methods throw EngineError.
class PayeeRuleStore {
public:
    explicit PayeeRuleStore(const Database& db);

    QList<PayeeRule> list(const QString& userId) const;
    // Adds the rule after the user's others; returns its identifier.
    QString add(const QString& userId, PayeeRule rule) const;
    // Changes a rule of the user in place.
    bool update(const QString& userId, const PayeeRule& rule) const;
    bool remove(const QString& userId, const QString& ruleId) const;

private:
    const Database& db_;
};
