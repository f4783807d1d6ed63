#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// ledgerine-cli run on a data directory of its own, with standard input from
// a pipe (never a terminal) and the environment given; the password
// variables of the caller's environment are left out.
class CliRun {
public:
    struct Result {
        int status;
        QString out;
        QString err;
    };

    explicit CliRun(QString dataDir) : dataDir_(std::move(dataDir)) {}

    // False when the program is not built next to the tests.
    bool available() const { return QFileInfo(program()).isExecutable(); }

    Result operator()(const QStringList& args, const QStringList& env = {},
                      const QByteArray& input = {}) const {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"LEDGERINE_PASSWORD", "LEDGERINE_NEW_PASSWORD", "LEDGERINE_IMPORT_PASSWORD"})
            e.remove(QString::fromLatin1(name));
        for (const QString& kv : env)
            e.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
        p.setProcessEnvironment(e);
        p.start(program(), QStringList{QStringLiteral("--data"), dataDir_} + args);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }

    static QString program() {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../ledgerine-cli");
    }

private:
    QString dataDir_;
};
