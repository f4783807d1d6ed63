#pragma once

#include <QString>
#include <QTemporaryFile>

// A file written under a temporary name beside its target and renamed onto
// the target only when complete, so that the target never holds half a file.
// Until it is placed, the temporary file goes when this object does.
class StagedFile {
public:
    explicit StagedFile(const QString& target);

    // Creates the temporary file, open for writing; false says why in
    // errorString().
    bool open();
    // The temporary file, for writing to it directly or by name.
    QFile& file() { return temp_; }
    QString fileName() const { return temp_.fileName(); }

    // Closes the temporary file, gives it the usual permissions of a new file
    // (a temporary file is private to its owner) and renames it onto the
    // target; false says why in errorString() and leaves the target as it was.
    bool place();

    QString errorString() const { return error_; }

private:
    QString target_;
    QTemporaryFile temp_;
    QString error_;
};
