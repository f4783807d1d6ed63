/*
 * Takes the automatic backups of one main window and gathers their failures. startDaily() runs one
 * on a worker thread, and takeNow() and atExit() first join that thread through
 * waitForBackground(), so the session's backups do not overlap. atExit() compares the database
 * file's time with the one startDaily() noted, so startDaily() has to run after the start-up's own
 * writes.
 */
#include "maintenance/ui/AutoBackupSession.h"

#include "data/DataStore.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/AutoBackups.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "transfer/ui/TfrmProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStatusTipEvent>
#include <QThread>
#include <QWidget>

namespace {

const char* kObjectName = "AutoBackupSession";

} // namespace

AutoBackupSession& AutoBackupSession::of(MainWindowHost& main) {
    auto* session = main.window()->findChild<AutoBackupSession*>(QLatin1String(kObjectName),
                                                                 Qt::FindDirectChildrenOnly);
    if (!session)
        session = new AutoBackupSession(main);
    return *session;
}

// As a child of the window the session is found again by of() and deleted together with the
// window.
AutoBackupSession::AutoBackupSession(MainWindowHost& main) : QObject(main.window()), main_(main) {
    setObjectName(QLatin1String(kObjectName));
}

// The thread writes to backgroundError_, so it has to end before the members are destroyed.
AutoBackupSession::~AutoBackupSession() { waitForBackground(); }

QString AutoBackupSession::exitText(const QStringList& failures) {
    return QStringLiteral("Automatic backups could not be written in this session:\n") +
           failures.join(u'\n');
}

void AutoBackupSession::failed(const QString& text) {
    // Told once a session in the status bar; every failure again at exit.
    if (failures_.isEmpty()) {
        QStatusTipEvent tip(text);
        QCoreApplication::sendEvent(main_.window(), &tip);
    }
    failures_ << text;
}

bool AutoBackupSession::takeNow(const QString& reason, bool ownConnection) {
    waitForBackground();
    const AutoBackups::Settings settings =
        AutoBackups::read(main_.ui().settings, main_.dataDirectory());
    // Switched-off backups count as success, so callers need not tell the two apart.
    if (!settings.policy.enabled())
        return true;
    TfrmProgress progress(main_.window());
    progress.show();
    try {
        // Before the start (the "-r" repair) the window has no connection yet.
        std::unique_ptr<Database> own;
        if (ownConnection)
            own = Database::open(main_.dataDirectory(), DataStore::tablePassword(main_.ui().settings), false);
        const Database& db = own ? *own : main_.database();
        AutoBackups::write(db, settings, reason, now(), [&](qint64 done, qint64 total) {
            // 50 of 200 gives 25; a total of 0 counts as finished, and a count beyond the total
            // stays at 100.
            const int percent = total > 0 ? static_cast<int>(qMin<qint64>(100, done * 100 / total)) : 100;
            progress.showProgress(percent, QString::number(percent) + u'%');
            return true;
        });
    } catch (const ArchiveError& e) {
        failed(AutoBackups::failedText(reason, e.message()));
        return false;
    } catch (const EngineError& e) {
        failed(AutoBackups::failedText(reason, e.message()));
        return false;
    }
    return true;
}

void AutoBackupSession::beforeImport(int rows) {
    // The limit itself is still allowed: with 100 set, 100 rows take no backup and 101 do. The
    // result is ignored, so a failed backup does not hold up the import.
    if (rows > AutoBackups::read(main_.ui().settings, main_.dataDirectory()).importRows)
        takeNow(AutoBackups::Reason::Import);
}

void AutoBackupSession::startDaily() {
    const QString dataDir = main_.dataDirectory();
    // The start writes a little of its own; only what the user did counts.
    startedAt_ = QFileInfo(Database::filePath(dataDir)).lastModified();
    const AutoBackups::Settings settings = AutoBackups::read(main_.ui().settings, dataDir);
    // Read once, so that the day tested below and the time given to the backup agree even across
    // midnight.
    const QDateTime at = now();
    if (background_ || !settings.policy.enabled() || AutoBackups::takenOn(settings.folder, at.date()))
        return;
    // Read here, not in the thread, which works on copies and touches nothing of the session but
    // backgroundError_.
    const QString password = DataStore::tablePassword(main_.ui().settings);
    backgroundError_.clear();
    // A connection of its own: the window's stays free for the user, who
    // waits only while the file is copied under the lock.
    background_.reset(QThread::create([this, dataDir, password, settings, at] {
        try {
            const std::unique_ptr<Database> db = Database::open(dataDir, password, false);
            AutoBackups::write(*db, settings, AutoBackups::Reason::Daily, at);
        } catch (const ArchiveError& e) {
            backgroundError_ = e.message();
        } catch (const EngineError& e) {
            backgroundError_ = e.message();
        }
    }));
    // With the session as context this runs on the session's own thread. A direct call may have
    // joined the worker by then, and waitForBackground() returns at once when background_ is
    // empty.
    connect(background_.get(), &QThread::finished, this, [this] { waitForBackground(); });
    background_->start(QThread::LowPriority);
}

void AutoBackupSession::waitForBackground() {
    if (!background_)
        return;
    // Qt aborts the program when a running QThread is destroyed, so the wait comes before the
    // reset. The error text, too, is complete only once the thread has ended.
    background_->wait();
    background_.reset();
    if (!backgroundError_.isEmpty())
        failed(AutoBackups::failedText(AutoBackups::Reason::Daily, backgroundError_));
    backgroundError_.clear();
}

void AutoBackupSession::atExit() {
    // The day's backup has to be finished before the backup folder is compared with the data
    // below.
    waitForBackground();
    const AutoBackups::Settings settings =
        AutoBackups::read(main_.ui().settings, main_.dataDirectory());
    const QDateTime changed = QFileInfo(Database::filePath(main_.dataDirectory())).lastModified();
    if (settings.policy.enabled() && changed > startedAt_ &&
        AutoBackups::changedSinceLast(main_.dataDirectory(), settings.folder))
        takeNow(AutoBackups::Reason::Exit);
    // Tested last, so that a failure of the exit backup is told as well.
    if (!failures_.isEmpty())
        main_.ui().prompts.message(exitText(failures_), Prompts::Icon::Warning);
}
