/*
 * Stores check templates in the database and moves them to and from files. Import goes through
 * readFile, which proves the bytes parse as a template, and then add; export goes through document
 * and then writeFile. The bytes travel unchanged both ways, as parsing serves only as a test. The
 * table name is quoted in the SQL because CHECK is a keyword there.
 */
#include "printing/checks/CheckTemplates.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace CheckTemplates {

std::vector<Entry> list(const Database& db) {
    Statement s = db.prepare(
        QStringLiteral("SELECT CheckID, CheckName FROM \"check\" ORDER BY rowid"));
    std::vector<Entry> entries;
    while (s.step())
        entries.push_back({s.text(0), s.text(1)});
    return entries;
}

// Names are compared with case, and when two templates share a name the one added first is found.
std::optional<Entry> find(const Database& db, const QString& name) {
    for (Entry& e : list(db))
        if (e.name == name)
            return std::move(e);
    return std::nullopt;
}

QByteArray document(const Database& db, const QString& id) {
    Statement s = db.prepare(QStringLiteral("SELECT \"Check\" FROM \"check\" WHERE CheckID = ?1"));
    s.bind(1, id);
    // An unknown id and a template without a document look the same to the caller: both give empty
    // bytes.
    return s.step() ? s.blob(0) : QByteArray();
}

QString add(const Database& db, const QString& name, const QByteArray& document) {
    const QString id = NewRecordId();
    db.prepare(QStringLiteral(
                   "INSERT INTO \"check\" (CheckID, CheckName, \"Check\") VALUES (?1, ?2, ?3)"))
        .bind(1, id)
        .bind(2, name)
        .bind(3, document)
        .exec();
    return id;
}

// An id that matches no row changes nothing and is not reported; the same holds for update and
// remove.
void rename(const Database& db, const QString& id, const QString& name) {
    db.prepare(QStringLiteral("UPDATE \"check\" SET CheckName = ?2 WHERE CheckID = ?1"))
        .bind(1, id)
        .bind(2, name)
        .exec();
}

void update(const Database& db, const QString& id, const QByteArray& document) {
    db.prepare(QStringLiteral("UPDATE \"check\" SET \"Check\" = ?2 WHERE CheckID = ?1"))
        .bind(1, id)
        .bind(2, document)
        .exec();
}

void remove(const Database& db, const QString& id) {
    db.prepare(QStringLiteral("DELETE FROM \"check\" WHERE CheckID = ?1")).bind(1, id).exec();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The check template \"%1\" cannot be read: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll has no way to report a failure and may return just part of the file, so the error
    // state is checked separately.
    if (file.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("The check template \"%1\" cannot be read: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    try {
        // Called only for the exception it throws on a bad document; the parsed result is dropped.
        // The catch adds the path, which the parser does not know.
        ReportTemplate::fromJson(bytes);
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("\"%1\" is not a check template: %2")
                              .arg(QDir::toNativeSeparators(path), e.message()));
    }
    return bytes;
}

void writeFile(const QByteArray& document, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target on commit. When open, write or
    // commit fails, an existing file at path keeps its old content. A short write counts as a
    // failure too.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() ||
        !file.commit())
        throw ReportError(QStringLiteral("The check template cannot be written to \"%1\": %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
}

QString importFile(const Database& db, const QString& path, const QString& name) {
    // readFile runs before add is entered, so its exception leaves the table untouched.
    return add(db, name, readFile(path));
}

void exportFile(const Database& db, const QString& id, const QString& path) {
    const QByteArray bytes = document(db, id);
    // Tested before writeFile, so an existing file is not replaced by an empty one.
    if (bytes.isEmpty())
        throw ReportError(QStringLiteral("The check template is empty: there is nothing to export."));
    writeFile(bytes, path);
}

} // namespace CheckTemplates
