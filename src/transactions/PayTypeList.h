#pragma once

#include <QString>
#include <optional>
#include <vector>

class Database;
class Prompts;

struct PayType {
    QString id;
    QString name;
    bool isDefault = false;
    bool cleared = false; // choosing it marks the transaction cleared today
};

// The pay types, shared by all users and files. "Check" and "Void" always exist
// and cannot be deleted; exactly one pay type is the default.
class PayTypeList {
public:
    static inline const QString Check = QStringLiteral("Check");
    static inline const QString Void = QStringLiteral("Void");
    static bool carriesCheckNo(const QString& name) { return name == Check || name == Void; }

    explicit PayTypeList(const Database& db) : db_(db) {}

    // All pay types by name ignoring case (the list order).
    std::vector<PayType> all() const;
    std::optional<PayType> find(const QString& id) const;
    // The pay type of that name, ignoring case (Unicode).
    std::optional<PayType> findByName(const QString& name) const;
    // The identifier of the default pay type, empty when none is set.
    QString defaultId() const;

    // Adds a pay type as it stands, making it the only default when isDefault.
    QString create(const QString& name, bool isDefault = false, bool cleared = false);
    QString findOrCreate(const QString& name);

    // The refusal for a new name that exists already ignoring case; empty when
    // the name may be added. An empty name is not refused.
    QString refuseNewName(const QString& name) const;
    // Saves the editable flags. The default pay type stays the default whatever
    // isDefault says; a pay type made the default becomes the only one.
    void edit(const QString& id, bool isDefault, bool cleared);

    // Deletes the pay type after the refusals and the confirmation; true when it
    // was deleted. The first pay type in list order takes over the default.
    bool remove(const QString& id, Prompts& prompts);
    // Asks, then deletes every pay type that is neither "Check", "Void" nor used
    // by any transaction, recurring or due item; returns how many went. When the
    // default went, the first remaining pay type by identifier takes it over.
    int deleteAllUnused(Prompts& prompts);

private:
    void makeOnlyDefault(const QString& id);

    const Database& db_;
};
