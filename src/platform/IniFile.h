#pragma once

#include <QString>
#include <QStringList>

// A Windows-style settings file. Section and key names match without regard to
// case; a pair of double quotes around a whole value is dropped on reading; a
// write changes only its own line and keeps every other line as it was. Every
// call opens the file, does its work and closes it: nothing is cached.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    bool valueExists(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    QStringList readSectionKeys(const QString& section) const;

    // Throws IniError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);
    // Removes one key's line; nothing happens when it is missing.
    void deleteKey(const QString& section, const QString& key);

private:
    QStringList readLines() const;
    void writeLines(const QStringList& lines);

    QString path_;
};
