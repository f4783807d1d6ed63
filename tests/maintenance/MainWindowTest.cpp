// The three commands of the main window and the "-r" switch, without a display.
#include "MaintenanceFixture.h"

#include "app/ui/TfrmMain.h"
#include "desktop/ui/DesktopShell.h"
#include "data/RegisterView.h"
#include "maintenance/DatabaseRepair.h"
#include "maintenance/DatabaseRestore.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"

#include <QAction>

namespace {

// Records every text shown; questions take the next scripted answer (else the
// first button), file dialogs the next scripted path.
class RecordingPrompts : public Prompts {
public:
    QStringList shown;
    QList<Button> answers;
    QStringList files;

    void message(const QString& text, Icon, const QString&) override { shown << text; }
    Button ask(const QString& text, const QList<Button>& buttons, Icon, const QString&) override {
        shown << text;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons.isEmpty() ? Button::Ok : buttons.first();
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return next(); }
    QString saveFileName(const QString&, const QString&, const QString&) override { return next(); }

private:
    QString next() { return files.isEmpty() ? QString() : files.takeFirst(); }
};

class MaintenanceWindowTest : public MaintenanceFixture {
protected:
    QTemporaryDir programDir;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    RecordingPrompts prompts;
    ScriptedModalRunner modal{[](QDialog&) { return true; }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    std::unique_ptr<TfrmMain> window;

    void start(const CommandLine& commandLine = {}) {
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"), password());
        window = DesktopShell::createMainWindow(ui, AppPaths::forProgram(programDir.path()), dataDir());
        ASSERT_TRUE(window->startUp(commandLine));
    }
    void trigger(const char* name) {
        QAction* a = window->action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    size_t shownRows() const { return window->registerView().rows().size(); }
};

} // namespace

TEST_F(MaintenanceWindowTest, BackupThenRestoreBringsBackTheRegister) {
    makeDatabase(4);
    start();
    ASSERT_EQ(shownRows(), 4u);
    const QString fileId = window->currentFileId();

    const QString archive = rootPath(QStringLiteral("mine.001"));
    prompts.files.append(rootPath(QStringLiteral("mine"))); // the default extension is added
    trigger("miBackup");
    EXPECT_TRUE(QFile::exists(archive));
    // Where the archive went and how large it is.
    ASSERT_EQ(prompts.shown.size(), 1) << prompts.shown.join(u'\n').toStdString();
    EXPECT_EQ(prompts.shown.takeFirst(),
              QStringLiteral("The backup was written to %1 (%2).")
                  .arg(archive, DatabaseBackup::sizeText(QFileInfo(archive).size())));
    EXPECT_EQ(settings.readString(QStringLiteral("General"), QStringLiteral("Backup"), {}),
              root_.path() + u'/');
    EXPECT_TRUE(window->timer().isActive());

    addRows(window->database(), 3);
    window->registerView().RefreshRegister();
    ASSERT_EQ(shownRows(), 7u);

    prompts.files.append(archive);
    trigger("miRestore");
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0], QStringLiteral("Restoring will overwrite your entire database with "
                                               "your backup Database.  Continue?"));
    const QString kept = QDir(dataDir()).filePath(QLatin1String(DatabaseRestore::BeforeRestoreName));
    EXPECT_EQ(prompts.shown[1], QStringLiteral("The data was restored from %1. The database it "
                                               "replaced is kept as %2 until the next restore.")
                                    .arg(archive, kept));
    EXPECT_TRUE(QFile::exists(kept));
    prompts.shown.clear();
    EXPECT_EQ(window->currentFileId(), fileId);
    EXPECT_EQ(shownRows(), 4u);
    EXPECT_TRUE(window->timer().isActive());

    // Answering No changes nothing and asks for no file.
    prompts.answers.append(Prompts::Button::No);
    prompts.files.append(archive);
    addRows(window->database(), 1);
    trigger("miRestore");
    window->registerView().RefreshRegister();
    EXPECT_EQ(shownRows(), 5u);
}

TEST_F(MaintenanceWindowTest, DamagedArchiveIsReportedAndTheWindowStaysOnItsFile) {
    makeDatabase(2);
    start();
    const QString archive = rootPath(QStringLiteral("bad.001"));
    writeBytes(archive, QByteArray("\0\0\0\0\x10\0\0\0\x01\0\0\0", 12));
    prompts.files.append(archive);
    trigger("miRestore");
    EXPECT_EQ(prompts.shown.last(), QStringLiteral("Cannot read archive"));
    EXPECT_EQ(shownRows(), 2u);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MaintenanceWindowTest, RepairFromTheMenuAndAtStart) {
    makeDatabase(6);
    start({QString(), true});
    const QString copy = QDir(dataDir()).filePath(QLatin1String(DatabaseRepair::BeforeRepairName));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(shownRows(), 6u);
    QFile::remove(copy);

    const QString fileId = window->currentFileId();
    trigger("miRepair");
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
    EXPECT_EQ(window->currentFileId(), fileId);
    EXPECT_EQ(shownRows(), 6u);
    EXPECT_TRUE(window->timer().isActive());
}

TEST_F(MaintenanceWindowTest, TheStartRemovesWhatAKilledBackupOrRestoreLeft) {
    makeDatabase(1);
    const QDir backups(rootPath(QStringLiteral("backups")));
    ASSERT_TRUE(backups.mkpath(QStringLiteral(".")));
    settings.writeString(QStringLiteral("General"), QStringLiteral("Backup"), backups.path() + u'/');
    writeBytes(backups.filePath(QStringLiteral("20240105_1.001.part")), QByteArray(12, '\0'));
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("data.restore-Ab12Cd")));
    writeBytes(rootPath(QStringLiteral("data.restore-Ab12Cd/ledgerine.dat")), "copy");
    start();
    EXPECT_FALSE(QFile::exists(backups.filePath(QStringLiteral("20240105_1.001.part"))));
    EXPECT_FALSE(QFile::exists(rootPath(QStringLiteral("data.restore-Ab12Cd"))));
    EXPECT_EQ(shownRows(), 1u);
}
