#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class Database;

// The check templates of table "check": a name and the template's JSON
// document (the report description form), kept exactly as written so that a
// template exported to a file and imported again is the same bytes.
namespace CheckTemplates {

// The name chosen when nothing else is: the first stock template.
inline const QString DefaultName = QStringLiteral("Business 3 Per Pg Laser");
inline const QString FileFilter = QStringLiteral("Check Template Files (*.ctf)");

struct Entry {
    QString id;
    QString name;
};

// Every template in the order they were added (the stock templates first).
std::vector<Entry> list(const Database& db);
// The template named name (exact), else none.
std::optional<Entry> find(const Database& db, const QString& name);
// The template's document; empty when it has none. Throws EngineError.
QByteArray document(const Database& db, const QString& id);

// Adds a template; returns its new CheckID. The name is cut to 30 characters.
QString add(const Database& db, const QString& name, const QByteArray& document);
void rename(const Database& db, const QString& id, const QString& name);
// Replaces the template's document (the template editor saving its work).
void update(const Database& db, const QString& id, const QByteArray& document);
void remove(const Database& db, const QString& id);

// Reads a template file and checks that it is a template before anything is
// added: a file that cannot be read or is not a template throws ReportError
// with a message naming the file, and adds nothing. Returns the new CheckID.
QString importFile(const Database& db, const QString& path, const QString& name);
// Writes the template's document to path, the whole file or nothing. Throws
// ReportError with the writer's message.
void exportFile(const Database& db, const QString& id, const QString& path);

// Reads a template file's bytes after checking that they are a template.
// Throws ReportError.
QByteArray readFile(const QString& path);
// Writes document to path, the whole file or nothing. Throws ReportError.
void writeFile(const QByteArray& document, const QString& path);

} // namespace CheckTemplates
