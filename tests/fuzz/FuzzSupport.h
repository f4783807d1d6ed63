#pragma once

#include "platform/Regional.h"
#include "transfer/ImportReader.h"
#include "transfer/TextDecoding.h"

#include <QByteArray>
#include <QDate>
#include <QTemporaryDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The regional settings the readers are most often run with; the date form
// comes from the input's length so that every form gets its share.
inline Regional regional(size_t size) {
    static const char* const forms[] = {"mm/dd/yyyy", "dd.mm.yyyy", "yyyy-mm-dd", "m/d/yy"};
    Regional r;
    r.shortDateFormat = QString::fromLatin1(forms[size % 4]);
    r.dateSeparator = r.shortDateFormat.contains(u'.')   ? QChar(u'.')
                      : r.shortDateFormat.contains(u'-') ? QChar(u'-')
                                                         : QChar(u'/');
    r.decimalSeparator = size % 4 == 1 ? QChar(u',') : QChar(u'.');
    r.thousandSeparator = size % 4 == 1 ? QChar(u'.') : QChar(u',');
    return r;
}

// Every row a reader passes on has the staging table's columns.
inline void checkTable(const ImportReadResult& result) {
    const qsizetype columns = result.table.titles().size();
    for (const QStringList& row : result.table.rows())
        if (row.size() != columns)
            std::abort();
}

// Runs a reader of import files over the input as the import does.
template <typename Reader> int readImport(const uint8_t* data, size_t size) {
    ImportOptions options{regional(size), QDate(2024, 3, 15)};
    options.password = [] { return std::optional<QString>(QStringLiteral("secret")); };
    checkTable(Reader::read(TextDecoding::decode(bytes(data, size)), options));
    return 0;
}

// A file holding the input, for readers that take a path.
class InputFile {
public:
    InputFile(const uint8_t* data, size_t size, const char* name) {
        static QTemporaryDir dir;
        path_ = dir.filePath(QString::fromLatin1(name));
        QFile f(path_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(bytes(data, size)) != static_cast<qint64>(size))
            std::abort();
    }
    const QString& path() const { return path_; }

private:
    QString path_;
};

} // namespace fuzz
