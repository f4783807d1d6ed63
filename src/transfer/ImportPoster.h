#pragma once

#include "data/Money.h"
#include "platform/Regional.h"
#include "transactions/MemoList.h"
#include "transactions/PayeeList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QDate>
#include <functional>
#include <optional>

class Database;

// What a posting did: the rows it wrote (kept also when a later row failed) and
// the message of the failure that stopped it.
struct ImportPostResult {
    QStringList registerIds;
    // The rows written, also when their identifiers were not kept.
    qsizetype posted = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Writes staging rows (the seven posting columns) as register rows of one file,
// tagged, with payees, memos and pay types found by name ignoring case or made.
// All rows go in one database transaction; when a row fails, the rows before it
// are committed and the failure is reported. Each distinct name is looked up
// once per poster; the payees and memos a posting makes are written together
// just before it commits, and when they cannot be, the posting writes nothing.
class ImportPoster {
public:
    ImportPoster(const Database& db, const Regional& regional);

    // Called after each row with the running percentage's whole part.
    using Progress = std::function<void(int percent)>;
    ImportPostResult post(const QString& fileId, const QList<QStringList>& rows,
                          const Progress& progress = {});

    // The rows of an export file (Lr3Reader's posting columns): pay types found
    // by name ignoring case or made, check numbers and clear dates kept, rows
    // without a pay type posted as incomes. The percentage is rounded to the
    // nearest whole number.
    ImportPostResult postExported(const QString& fileId, const QList<QStringList>& rows,
                                  const Progress& progress = {});

    // The same for count rows made one at a time by rowAt (0 to count - 1) into
    // one list, so that a large statement is not copied first; exported: rows
    // of an export file, as postExported takes them. When written is given,
    // each row's position and identifier go there as it is written (the rows
    // stay only once the posting commits) and registerIds stays empty: a
    // million identifiers need not be held.
    using RowAt = std::function<void(qsizetype, QStringList& cells)>;
    using Written = std::function<void(qsizetype at, const QString& id)>;
    ImportPostResult postEach(const QString& fileId, qsizetype count, const RowAt& rowAt,
                              bool exported, const Progress& progress = {},
                              const Written& written = {});

    // The pay type of that name ignoring case, made when missing (not default,
    // not cleared); an empty name has none.
    QString FindOrCreatePayType(const QString& name);

    // "Importing 42%".
    static QString progressText(int percent);

    // What a staged row would post as, read by the posting's own rules; empty
    // when a cell does not read (the posting would stop there).
    struct RowFacts {
        QDate date;
        bool expense = false;
        Money amount;
        std::optional<int> checkNo;
    };
    static std::optional<RowFacts> rowFacts(const QStringList& cells, bool exported,
                                            const Regional& regional);

private:
    QString payeeFor(const QString& name, bool expense);
    QString memoFor(const QString& text, bool expense);

    // Identifiers by the name as the file spells it, and by the name as the
    // table matches it (cut to its column, case folded). stored holds the
    // table's own entries by the same key, read at the first name a posting
    // has not met and dropped when the posting ends, so that a later posting
    // sees entries others added meanwhile; made holds the entries the posting
    // made, written together before it commits.
    struct NameCache {
        NameCache(const char* table, const char* column);
        int width; // of the name column, looked up once
        QHash<QString, QString> exact;
        QHash<QString, QString> folded;
        std::optional<QHash<QString, QString>> stored;
        std::vector<SidedList::Entry> made;
    };
    template <typename Make>
    static QString cached(NameCache& cache, const QString& name, Make make);
    template <typename List>
    static QString storedOrMade(NameCache& cache, const List& list, const QString& key,
                                const QString& name, bool expense);
    void endPosting(bool committed);

    const Database& db_;
    Regional regional_;
    PayeeList payeeList_;
    MemoList memoList_;
    NameCache payTypes_{"paytype", "PayType"};
    NameCache payees_{"payee", "Payee"};
    NameCache memos_{"memo", "Memo"};
};
