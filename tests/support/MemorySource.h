#pragma once

#include "maintenance/ArchiveWriter.h"

#include <QByteArray>
#include <cstring>

// A file of an archive whose bytes are held in memory.
inline ArchiveWriter::Source memorySource(const QString& name, const QByteArray& data,
                                          qint32 date = 0) {
    ArchiveWriter::Source s;
    s.name = name;
    s.dosDate = date;
    s.size = data.size();
    s.read = [data](qint64 offset, char* buffer, qint64 n) {
        std::memcpy(buffer, data.constData() + offset, static_cast<size_t>(n));
        return true;
    };
    return s;
}
