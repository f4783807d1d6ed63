// ledgerine-screenshots DATA-DIR IMPORT-FILE OUT-DIR
//
// Opens the program's windows on a demo database and saves a picture of each:
// the main window, the transaction editor, the due window, the import wizard
// on a statement and the report preview. Made for scripts/screenshots.sh; not
// installed.
#include "app/AppPaths.h"
#include "app/DueTimer.h"
#include "app/ui/TfrmMain.h"
#include "data/DataStore.h"
#include "desktop/ui/DesktopShell.h"
#include "platform/IniFile.h"
#include "platform/Prompts.h"
#include "platform/Regional.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "printing/numwords/NumWords.h"
#include "printing/report/ReportJob.h"
#include "printing/reports/TrptCheckbookRegister.h"
#include "printing/ui/TQRStandardPreview.h"
#include "transfer/ui/TfrmImport.h"
#include "transfer/ui/TransferMainCommands.h"
#include "users/FileStore.h"
#include "users/UserStore.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>

namespace {

QString outDir;
// Counts pictures that could not be written and messages that appeared. The run goes on after
// each, so one problem does not cost the other pictures, and main() turns the total into the exit
// status.
int failures = 0;

// Keeps the event loop running for at least ms milliseconds, so that layout, painting and timers
// get their turn before a picture is taken. The short sleep keeps the wait from using a whole
// processor.
void settle(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void save(QWidget& w, const QString& name) {
    const QString path = outDir + u'/' + name + QStringLiteral(".png");
    if (!w.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    // The paths written go to standard output and problems to standard error, so a script can read
    // the list of pictures.
    std::printf("%s\n", qPrintable(path));
}

// Nothing may wait for an answer: a message is printed and counts as a failure.
class PrintingPrompts : public Prompts {
public:
    void message(const QString& text, Icon, const QString&) override { fail(text); }
    Button ask(const QString& text, const QList<Button>& buttons, Icon, const QString&) override {
        fail(text);
        // Some answer must be returned for the caller to go on: the last button offered, or Cancel
        // when none is.
        return buttons.isEmpty() ? Button::Cancel : buttons.last();
    }
    std::optional<QString> input(const QString&, const QString& label, const QString&,
                                 bool) override {
        fail(label);
        return std::nullopt;
    }
    // An empty name is how a file dialog reports that it was cancelled. Unlike a message, this
    // does not count as a failure.
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }

private:
    static void fail(const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++failures;
    }
};

// Shows each modal window, lets the named ones be prepared, saves their
// picture, and closes them with Cancel.
class PictureRunner : public ModalRunner {
public:
    struct Shot {
        QString picture;
        std::function<void(QDialog&)> prepare;
    };
    std::map<QString, Shot> shots; // by the window's class

    // Stands in for the modal loop: the dialog is shown, pictured and rejected without waiting for
    // a user. The key is the Qt class name, such as "TfrmDue"; a dialog without an entry is
    // rejected without being shown.
    int run(QDialog& dialog) override {
        const auto it = shots.find(QString::fromLatin1(dialog.metaObject()->className()));
        if (it != shots.end()) {
            dialog.show();
            // The first wait lets the window finish appearing before prepare works on it, the
            // second lets the changes be painted before the picture.
            settle();
            if (it->second.prepare)
                it->second.prepare(dialog);
            settle();
            save(dialog, it->second.picture);
        }
        // The command that opened the dialog sees it as cancelled.
        dialog.reject();
        return QDialog::Rejected;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgerine"));
    if (argc != 4) {
        std::fprintf(stderr, "usage: ledgerine-screenshots DATA-DIR IMPORT-FILE OUT-DIR\n");
        return 2;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QString importFile = QString::fromLocal8Bit(argv[2]);
    outDir = QString::fromLocal8Bit(argv[3]);

    // Settings of our own, so that the pictures show the defaults and the
    // user's settings stay untouched; the table password is the program's.
    const AppPaths programPaths = AppPaths::forProgram(QApplication::applicationDirPath());
    // Removes its directory when destroyed. It is declared before settings, which has its file
    // there, so it outlives it.
    QTemporaryDir programDir;
    IniFile settings(programDir.filePath(QStringLiteral("ledgerine.ini")));
    // The new settings file is empty, and the demo database is opened with the password found in
    // the settings, so this one value has to be carried over before the main window is created.
    settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                         DataStore::tablePassword(IniFile(programPaths.settingsFile)));
    AppPaths paths = AppPaths::resolve(programDir.path(), AppPaths::Environment());
    // The temporary directory holds no help files, so their place is taken from the installed
    // program.
    paths.helpDir = programPaths.helpDir;

    PrintingPrompts prompts;
    PictureRunner pictures;
    UiContext ui{prompts, pictures, settings, Regional::fromSystem(settings)};
    // Amounts in words come from a shared instance that does not know ui, so it is given the same
    // regional settings before any window can show them.
    TNumWords::instance().setRegional(ui.regional);

    const auto window = DesktopShell::createMainWindow(ui, paths, dataDir);
    TfrmMain& main = *window;
    if (!main.startUp({}))
        return 1;
    // The pictures decide when the due window opens.
    main.timer().stop();
    main.resize(812, 600);
    main.show();
    settle(800);
    save(main, QStringLiteral("main-window"));

    // The entry must be in place before the action is triggered: trigger() runs its handler at
    // once, and the dialog has been shown, saved and closed when it returns. The same order holds
    // for the windows below.
    pictures.shots[QStringLiteral("TfrmTransaction")] = {QStringLiteral("transaction-editor"), {}};
    main.action(QStringLiteral("miEdit"))->trigger();

    pictures.shots[QStringLiteral("TfrmDue")] = {QStringLiteral("due-window"), [](QDialog& d) {
                                                     d.resize(640, 320);
                                                 }};
    main.action(QStringLiteral("gmDue"))->trigger();

    pictures.shots[QStringLiteral("TfrmImport")] = {
        QStringLiteral("import-wizard"), [](QDialog& d) {
            // The cast to a reference throws std::bad_cast if another class is ever registered
            // under this name. The wizard moves on to its next page, which gets time to appear
            // before its rows are selected.
            auto& wizard = dynamic_cast<TfrmImport&>(d);
            wizard.resize(860, 460);
            wizard.WelcomeNextButtonClick();
            settle();
            wizard.miSelectAllClick();
        }};
    TransferMainCommands::miImportWizardClick(main, importFile);

    // Either record may be missing; the report then gets an empty name in its place.
    const auto user = UserStore(main.database()).user(main.currentUserId());
    const auto file = FileStore(main.database()).file(main.currentFileId());
    auto job = TrptCheckbookRegister::run(main.registerView(), user ? user->name : QString(),
                                          file ? file->fileName : QString(), ui.regional);
    if (!job) {
        std::fprintf(stderr, "the register report has no rows\n");
        return 1;
    }
    // The preview takes over the job, and the local pointer is empty afterwards. This window does
    // not go through PictureRunner, so it is shown, given a longer wait to draw its page, saved
    // and closed by hand.
    auto* preview = new TQRStandardPreview(ui, std::shared_ptr<ReportJob>(std::move(job)),
                                           nullptr, &main);
    preview->resize(900, 760);
    preview->showPreview(false);
    settle(1500);
    save(*preview, QStringLiteral("report-preview"));
    preview->close();
    settle();
    // The status is 0 only when every picture was written and no message came up; a wrong argument
    // count gave 2 earlier.
    return failures == 0 ? 0 : 1;
}
