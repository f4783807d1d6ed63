/*
 * Checks how a calculator program is picked, reported as absent and started. Fake programs, small
 * shell scripts in temporary directories, stand for installed ones, so the results do not depend
 * on what the machine has. The search directories and the desktop name are passed in as arguments,
 * and the settings file is a temporary one too.
 */
#include "app/Calculator.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An executable named program in dir that, when run, writes its arguments to
// dir/ran.
void makeProgram(const QTemporaryDir& dir, const QString& program) {
    QFile f(dir.filePath(program));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script finds its own directory through $0, so "ran" lands beside it whatever the working
    // directory is. echo joins the arguments with blanks and ends with a newline.
    f.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/ran\"\n");
    // Closed before use, since the text must be on disk, and Linux refuses to run a file still
    // open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
}

} // namespace

// Covers an empty desktop name, a list separated by colons ("ubuntu:GNOME"), lower case ("kde")
// and a desktop whose first choice is another's calculator ("X-Cinnamon").
TEST(Calculator, TheDesktopsOwnCalculatorComesFirst) {
    const struct {
        const char* desktop;
        const char* first;
    } cases[] = {
        {"", "gnome-calculator"},
        {"GNOME", "gnome-calculator"},
        {"KDE", "kcalc"},
        {"ubuntu:GNOME", "gnome-calculator"},
        {"MATE", "mate-calc"},
        {"XFCE", "galculator"},
        {"X-Cinnamon", "gnome-calculator"},
        {"kde", "kcalc"},
    };
    for (const auto& c : cases) {
        const QStringList programs = Calculator::programs(QString::fromLatin1(c.desktop));
        // ASSERT rather than EXPECT, because front() must not be called on an empty list.
        ASSERT_EQ(programs.size(), 5) << c.desktop;
        EXPECT_EQ(programs.front(), QString::fromLatin1(c.first)) << c.desktop;
        // Every desktop still gets the others, each once.
        for (const char* p :
             {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk"})
            EXPECT_EQ(programs.count(QString::fromLatin1(p)), 1) << c.desktop << " " << p;
    }
}

TEST(Calculator, FindsAnInstalledOneAndElseSaysWhatToInstall) {
    QTemporaryDir bin;
    QTemporaryDir settingsDir;
    IniFile settings(settingsDir.filePath(u"ledgerine.ini"_s));
    EXPECT_EQ(Calculator::command(settings, u"KDE"_s, {bin.path()}), QString());
    // The packages are listed in the order of the given desktop, hence kcalc first for KDE.
    const QString message = Calculator::notInstalledMessage(u"KDE"_s);
    EXPECT_EQ(message, u"No calculator is installed.\nInstall one of these packages with your "
                       u"package manager: kcalc, gnome-calculator, galculator, mate-calc, "
                       u"qalculate-gtk."_s);

    makeProgram(bin, u"mate-calc"_s);
    makeProgram(bin, u"kcalc"_s);
    EXPECT_EQ(Calculator::command(settings, u"KDE"_s, {bin.path()}), bin.filePath(u"kcalc"_s));
    EXPECT_EQ(Calculator::command(settings, u"MATE"_s, {bin.path()}), bin.filePath(u"mate-calc"_s));
    // gnome-calculator is not in the directory, so the next in GNOME's order that is there wins:
    // kcalc, ahead of mate-calc.
    EXPECT_EQ(Calculator::command(settings, u"GNOME"_s, {bin.path()}), bin.filePath(u"kcalc"_s));
    // A configured command wins over what is installed.
    settings.writeString(u"General"_s, u"Calculator"_s, u"  speedcrunch --x "_s);
    // The blanks around the setting are trimmed. speedcrunch is not in the directory, so a
    // configured command is taken without looking for it there.
    EXPECT_EQ(Calculator::command(settings, u"KDE"_s, {bin.path()}), u"speedcrunch --x"_s);
}

TEST(Calculator, LaunchStartsTheCommandWithItsArguments) {
    // The blank in the directory name is the point: unquoted, the path would split into two words.
    QTemporaryDir bin(QDir::tempPath() + u"/with blank-XXXXXX"_s);
    makeProgram(bin, u"galculator"_s);
    QTemporaryDir settingsDir;
    IniFile settings(settingsDir.filePath(u"ledgerine.ini"_s));
    const QString command = Calculator::command(settings, u"XFCE"_s, {bin.path()});
    EXPECT_EQ(command, u'"' + bin.filePath(u"galculator"_s) + u'"');
    ASSERT_TRUE(Calculator::launch(command + u" --mode basic"_s));
    QFile ran(bin.filePath(u"ran"_s));
    // The program runs on its own, so its output may come late. Waits at most 300 times 10 ms, 3
    // seconds; a missing file and one still empty both count as size 0.
    for (int i = 0; i < 300 && ran.size() == 0; ++i)
        QThread::msleep(10);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), "--mode basic\n");
    // A program that cannot be started and a command of blanks both report failure.
    EXPECT_FALSE(Calculator::launch(u"/nonexistent/calculator"_s));
    EXPECT_FALSE(Calculator::launch(u"  "_s));
}
