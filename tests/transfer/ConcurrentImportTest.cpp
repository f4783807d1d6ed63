// Two programs writing the same data directory at the same moment: the second
// waits for the first one's lock instead of failing, every row of both is
// kept, and a program that has the register open sees them on its next refresh.
#include "CliRun.h"
#include "ImportTestSupport.h"

#include "data/DataStore.h"
#include "data/RegisterView.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

QString writeQif(const QString& path, const QString& payeePrefix, int rows) {
    QByteArray text = "!Type:Bank\n";
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("D01/%1/2024\nT-%2.00\nP%3 %4\n^\n")
                    .arg(i % 28 + 1)
                    .arg(i % 90 + 1)
                    .arg(payeePrefix)
                    .arg(i)
                    .toUtf8();
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

TEST(ConcurrentImport, TwoImportsAtOnceBothKeepEveryRow) {
    QTemporaryDir data;
    QTemporaryDir files;
    CliRun run(data.path());
    if (!run.available())
        GTEST_SKIP() << "ledgerine-cli is not built";
    ASSERT_EQ(run({s("user"), s("add"), s("Ann")}, {}, "\n").status, 0);
    ASSERT_EQ(run({s("--user"), s("Ann"), s("file"), s("add"), s("Checking")}).status, 0);

    // A program with the register open before the imports start.
    const auto db = Database::open(data.path(),
                                   DataStore::tablePassword(IniFile(files.filePath(s("none.ini")))),
                                   false);
    RegisterView view(*db, regional("mm/dd/yyyy"));
    {
        Statement q = db->prepare(QStringLiteral("SELECT FileID FROM file"));
        ASSERT_TRUE(q.step());
        view.setFileId(q.text(0));
    }
    view.open();
    ASSERT_TRUE(view.rows().empty());

    constexpr int kRows = 3000;
    QProcess first;
    QProcess second;
    const QStringList common{s("--data"), data.path(), s("--user"), s("Ann"), s("import")};
    first.start(CliRun::program(), common + QStringList{writeQif(files.filePath(s("a.qif")),
                                                                 s("First"), kRows),
                                                        s("--file"), s("Checking")});
    second.start(CliRun::program(), common + QStringList{writeQif(files.filePath(s("b.qif")),
                                                                  s("Second"), kRows),
                                                         s("--file"), s("Checking")});
    ASSERT_TRUE(first.waitForFinished(300000));
    ASSERT_TRUE(second.waitForFinished(300000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    view.RefreshRegister();
    QSet<QString> payees;
    for (const RegisterRow& r : view.rows())
        payees.insert(r.payee);
    EXPECT_EQ(view.rows().size(), size_t(2 * kRows));
    EXPECT_EQ(payees.size(), 2 * kRows);
    EXPECT_TRUE(payees.contains(s("First 0")) && payees.contains(s("Second %1").arg(kRows - 1)));
}

} // namespace
