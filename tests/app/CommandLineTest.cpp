/*
 * Checks what the program decides before its window opens: what the command line asks for, and
 * where settings, data and help live. The parsing cases are tables of words and expected fields.
 * The path cases mostly hand resolve a described environment, so they need no such directories on
 * disk; the last test lets forProgram look at a real temporary tree instead.
 */
#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CommandLine, ArgumentsChooseDataDirectoryAndRepair) {
    struct Case {
        QStringList args;
        QString dir;
        bool repair;
    };
    // At most one word is the directory and one the switch. Of two "-r" words one stays a
    // directory, and three words set neither field, even with "-r" among them.
    const Case cases[] = {
        {{}, {}, false},
        {{u"D:\\Books"_s}, u"D:\\Books"_s, false},
        {{u"-r"_s}, {}, true},
        // The switch is exact: anything else is a directory.
        {{u"-R"_s}, u"-R"_s, false},
        {{u"/data"_s, u"-r"_s}, u"/data"_s, true},
        {{u"/data"_s, u"-R"_s}, u"/data"_s, false},
        {{u"-r"_s, u"/data"_s}, u"/data"_s, true},
        {{u"-r"_s, u"-r"_s}, u"-r"_s, true},
        {{u"/a"_s, u"/b"_s, u"-r"_s}, {}, false},
    };
    for (const Case& c : cases) {
        const CommandLine got = CommandLine::parse(c.args);
        EXPECT_EQ(got.dataDirectory, c.dir) << c.args.join(u' ').toStdString();
        EXPECT_EQ(got.repair, c.repair) << c.args.join(u' ').toStdString();
    }
}

TEST(CommandLine, FileToImportIsTakenOutBeforeTheDirectoryAndSwitch) {
    QTemporaryDir tmp;
    // The name ends like a file to import but is a directory on disk, so the extension alone must
    // not decide.
    const QString dirNamedLikeAFile = tmp.filePath(u"books.qif"_s);
    ASSERT_TRUE(QDir().mkpath(dirNamedLikeAFile));
    struct Case {
        QStringList args;
        QString dir;
        bool repair;
        QString import;
    };
    // The extension is matched in any case, and the words left follow the rules for directory and
    // switch. "-r /books old.lrk" leaves two words, so both count, where three would have been
    // ignored.
    const Case cases[] = {
        {{u"/tmp/June.QIF"_s}, {}, false, u"/tmp/June.QIF"_s},
        {{u"a.ofx"_s, u"-r"_s}, {}, true, u"a.ofx"_s},
        {{u"/books"_s, u"stmt.qfx"_s}, u"/books"_s, false, u"stmt.qfx"_s},
        {{u"-r"_s, u"/books"_s, u"old.lrk"_s}, u"/books"_s, true, u"old.lrk"_s},
        {{u"x.ofc"_s, u"/books"_s, u"-r"_s}, u"/books"_s, true, u"x.ofc"_s},
        // Only the first file is imported; a second stays an argument.
        {{u"a.lr3"_s, u"b.lr3"_s}, u"b.lr3"_s, false, u"a.lr3"_s},
        {{u"statement.csv"_s}, u"statement.csv"_s, false, {}},
        {{dirNamedLikeAFile}, dirNamedLikeAFile, false, {}},
    };
    for (const Case& c : cases) {
        const CommandLine got = CommandLine::parse(c.args);
        const std::string args = c.args.join(u' ').toStdString();
        EXPECT_EQ(got.dataDirectory, c.dir) << args;
        EXPECT_EQ(got.repair, c.repair) << args;
        EXPECT_EQ(got.importFile, c.import) << args;
        // Neither an import nor a repair changes the request; it stays an ordinary run.
        EXPECT_EQ(got.request, CommandLine::Request::Run) << args;
    }
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(CommandLine::parse({u"--help"_s}).request, CommandLine::Request::Help);
    EXPECT_EQ(CommandLine::parse({u"/books"_s, u"-r"_s, u"--version"_s}).request,
              CommandLine::Request::Version);
    // Only the exact words: "-h" is a data directory as any other single word.
    EXPECT_EQ(CommandLine::parse({u"-h"_s}).dataDirectory, u"-h"_s);
}

TEST(AppPaths, InstalledOrReadOnlyProgramKeepsSettingsAndDataWithTheUser) {
    struct Case {
        bool writable;
        bool installed;
        QString settings;
        QString data;
        QString help;
    };
    const Case cases[] = {
        {true, false, u"/opt/lg/bin/ledgerine.ini"_s, u"/opt/lg/bin/data/"_s,
         u"/opt/lg/bin/help/"_s},
        {false, false, u"/home/ann/.config/ledgerine/ledgerine.ini"_s,
         u"/home/ann/.local/share/ledgerine/"_s, u"/opt/lg/bin/help/"_s},
        // Installed under a prefix: even a writable bin/ (root) keeps nothing there.
        {true, true, u"/home/ann/.config/ledgerine/ledgerine.ini"_s,
         u"/home/ann/.local/share/ledgerine/"_s, u"/opt/lg/share/ledgerine/help/"_s},
        {false, true, u"/home/ann/.config/ledgerine/ledgerine.ini"_s,
         u"/home/ann/.local/share/ledgerine/"_s, u"/opt/lg/share/ledgerine/help/"_s},
    };
    for (const Case& c : cases) {
        // The program directory and the configuration directory are given without a closing slash
        // and the user's data directory with one, yet the directories checked below end in exactly
        // one.
        const AppPaths p = AppPaths::resolve(
            u"/opt/lg/bin"_s,
            {c.writable, c.installed, u"/home/ann/.config"_s, u"/home/ann/.local/share/"_s,
             u"/home/ann"_s});
        EXPECT_EQ(p.programDir, u"/opt/lg/bin/"_s);
        EXPECT_EQ(p.settingsFile, c.settings) << c.writable << c.installed;
        EXPECT_EQ(p.defaultDataDir, c.data) << c.writable << c.installed;
        EXPECT_EQ(p.helpDir, c.help) << c.writable << c.installed;
        // The documents directory follows keptWithUser: the home directory when it is set, the
        // program's own otherwise.
        EXPECT_EQ(p.documentsDir, p.keptWithUser ? u"/home/ann/"_s : p.programDir);
    }
}

TEST(AppPaths, DataSettingReplacesTheDefaultDirectory) {
    QTemporaryDir tmp;
    const AppPaths p = AppPaths::resolve(tmp.path(), AppPaths::Environment());
    IniFile settings(p.settingsFile);
    // Nothing is stored yet, so the default applies. The same settings object then gets the Data
    // key, and the next call must see it and close the path with a slash.
    EXPECT_EQ(p.dataDirectory(settings), p.programDir + u"data/"_s);
    settings.writeString(u"General"_s, u"Data"_s, u"/srv/books"_s);
    EXPECT_EQ(p.dataDirectory(settings), u"/srv/books/"_s);
}

TEST(AppPaths, InstalledLayoutIsFoundBesideTheProgram) {
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(u"bin"_s)));
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(u"share/ledgerine/help"_s)));
    // These variables belong to the whole process, so they are set only around the call that reads
    // them. They keep the test out of the real user's directories.
    qputenv("XDG_CONFIG_HOME", prefix.filePath(u"config"_s).toLocal8Bit());
    qputenv("XDG_DATA_HOME", prefix.filePath(u"data"_s).toLocal8Bit());
    const AppPaths p = AppPaths::forProgram(prefix.filePath(u"bin"_s));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(p.settingsFile, prefix.filePath(u"config/ledgerine/ledgerine.ini"_s));
    // The test made only bin and the help directory, so forProgram itself must have created this
    // one for the settings file to be written into.
    EXPECT_TRUE(QFileInfo(prefix.filePath(u"config/ledgerine"_s)).isDir());
    EXPECT_EQ(p.defaultDataDir, prefix.filePath(u"data/ledgerine/"_s));
    EXPECT_EQ(p.helpDir, prefix.filePath(u"share/ledgerine/help/"_s));
}
