/*
 * Turns the argument list into a CommandLine value. The help and version switches come first and
 * end the parsing; then one import file is taken out, and the rest is read by position. Arguments
 * that fit no pattern are passed over without an error.
 */
#include "app/CommandLine.h"

#include <QFileInfo>

// Judges by the ending alone, in upper or lower case, and does not look for the file: "BANK.QIF"
// passes.
bool CommandLine::isImportFile(const QString& path) {
    static const char* const suffixes[] = {".qif", ".ofx", ".qfx", ".ofc", ".lr3", ".lrk"};
    for (const char* s : suffixes)
        if (path.endsWith(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

CommandLine CommandLine::parse(const QStringList& arguments) {
    const QString r = QStringLiteral("-r");
    CommandLine c;
    // Found at any position, and it wins over --version when both are given.
    if (arguments.contains(QStringLiteral("--help"))) {
        c.request = Request::Help;
        return c;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        c.request = Request::Version;
        return c;
    }
    // A file to import is taken out first, so that the data directory and the
    // switch keep their places; a directory with such a name stays a directory.
    QStringList args;
    for (const QString& a : arguments) {
        // Takes only the first match; a second such name stays in args and counts as a position.
        if (c.importFile.isEmpty() && isImportFile(a) && !QFileInfo(a).isDir())
            c.importFile = a;
        else
            args << a;
    }
    // Examples: "books -r a.qif" leaves "books" and "-r" here, so books is opened and repaired;
    // "-r" alone leaves the directory to the settings.
    if (args.size() == 1) {
        if (args[0] == r)
            c.repair = true;
        else
            c.dataDirectory = args[0];
    } else if (args.size() == 2) {
        if (args[0] == r) {
            c.dataDirectory = args[1];
            c.repair = true;
        } else {
            c.dataDirectory = args[0];
            // A second argument other than "-r" is ignored, while the first still names the
            // directory.
            c.repair = args[1] == r;
        }
    }
    // No argument, or more than two: nothing changes.
    return c;
}

QString CommandLine::helpText() {
    return QStringLiteral(
        "Usage: ledgerine [DATA-DIRECTORY] [-r] [FILE]\n"
        "\n"
        "A checkbook register: each user keeps register files of transactions with\n"
        "their running balance.\n"
        "\n"
        "  DATA-DIRECTORY  the folder of the database (ledgerine.dat) to open instead\n"
        "                  of the one in the settings\n"
        "  -r              repair the database before starting\n"
        "  FILE            a .qif, .ofx, .qfx, .ofc, .lr3 or .lrk file: the Import\n"
        "                  Wizard opens on it after login\n"
        "  --help          show this text and end\n"
        "  --version       show the version and end\n");
}
