#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class MainWindowHost;
class QThread;

// The automatic backups of one run of the desktop program: the clock they
// are named by, the backup of the day's first start that runs on a thread of
// its own while the user works, and the failures, told once in the status bar
// and again at exit. A failure never stops the user from working or exiting.
class AutoBackupSession : public QObject {
    Q_OBJECT
public:
    // The session of this main window, made on first use.
    static AutoBackupSession& of(MainWindowHost& main);
    ~AutoBackupSession() override;

    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_(); }

    // A backup now, with a progress window, before something that replaces
    // or changes much data. False when it failed (reported). With
    // ownConnection it opens the database itself (before the start).
    bool takeNow(const QString& reason, bool ownConnection = false);
    // Before an import posts rows: a backup when they are more than the set
    // number.
    void beforeImport(int rows);
    // After the start: the day's first backup, in the background.
    void startDaily();
    // At exit: waits for a backup still running, takes one when the data
    // changed since the last, and tells of the session's failures.
    void atExit();
    // Waits for the background backup to end.
    void waitForBackground();

    QStringList failures() const { return failures_; }
    static QString exitText(const QStringList& failures);

private:
    explicit AutoBackupSession(MainWindowHost& main);
    void failed(const QString& text);

    MainWindowHost& main_;
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
    std::unique_ptr<QThread> background_;
    QString backgroundError_; // written by the thread, read once it ended
    QStringList failures_;
    QDateTime startedAt_; // the database file's time once the start was done
};
