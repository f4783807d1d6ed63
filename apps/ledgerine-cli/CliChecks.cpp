// checks list --file NAME [--printed]: the file's checks of one view (unprinted
// by default), as CSV.
// checks print --file NAME --checkno N[,N...] [--template NAME] [--start-label N]
// --out FILE.pdf: prints those checks (in the order given) with a check template
// to a PDF file and marks them printed, as the Print Checks window does.
// checks align --template NAME --out FILE.pdf: the template's alignment page
// (sample fields over a millimetre grid).
// checks confirm --file NAME --spoiled N[,N...] --reprint same|next|unprinted
// [--template NAME --out FILE.pdf]: printed checks that came out wrong are
// printed again with their numbers (same), under the next numbers with a Void
// check left under each spoiled number (next), or go back among the unprinted
// checks; with --out, those to print again are printed there at once.
// checks positive-pay --file NAME --from yyyy-mm-dd --to yyyy-mm-dd --out
// FILE.csv: the issued-check file for the bank, in the column order and date
// form last chosen in the Print Checks window.
// templates list | export NAME FILE.ctf | import FILE.ctf --name NAME: the check
// templates of the database and their files.
// templates offset NAME [--x MM] [--y MM]: shows or sets a template's printer
// offset (millimetres right and down).
// templates signature NAME --image FILE.png|--clear: keeps a signature picture
// in the template, standing on its signature line, or removes it.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"

#include "data/DataStore.h"
#include "platform/RegionalText.h"
#include "printing/checks/CheckAlignment.h"
#include "printing/checks/CheckConfirmation.h"
#include "printing/checks/CheckList.h"
#include "printing/checks/CheckPrinting.h"
#include "printing/checks/CheckSignature.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/checks/PositivePay.h"
#include "printing/checks/PrintFailure.h"
#include "printing/numwords/NumWords.h"
#include "printing/report/ReportJob.h"
#include "printing/report/exporters/ExportFilters.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <optional>

namespace {

// Two commands live here, "checks" and "templates", and each passes its arguments through
// runSubcommand to a handler. A handler reads its arguments, finds the user's file or the
// template, does the work and reports the outcome on the output stream. Check numbers are turned
// into register row ids by idsOf, and both "print" and "confirm" end in printIds, so their checks
// are printed and marked in one way. Most work that can fail runs inside PrintFailure::messageOf,
// whose message becomes the command's error. Output names and check numbers are tested before data
// is changed.
const QString kChecksUsage =
    QStringLiteral("checks list --file NAME [--printed] | print --file NAME --checkno N[,N...] "
                   "[--template NAME] [--start-label N] --out FILE.pdf | align --template NAME "
                   "--out FILE.pdf | positive-pay --file NAME --from yyyy-mm-dd --to yyyy-mm-dd "
                   "--out FILE.csv | confirm --file NAME --spoiled N[,N...] --reprint "
                   "same|next|unprinted [--template NAME --out FILE.pdf]");
const QString kTemplatesUsage =
    QStringLiteral("templates list | export NAME FILE.ctf | import FILE.ctf --name NAME | "
                   "offset NAME [--x MM] [--y MM] | signature NAME --image FILE.png|--clear");

// A PDF file name whose folder can take it; empty with the message shown.
bool checkPdfOut(CliContext& c, const QString& out) {
    // Both tests are needed: an exporter may exist for another extension, and checks go to PDF
    // alone. printIds and alignChecks later use the exporter for the same name without testing it
    // for null, so passing here is their precondition.
    const ReportExporter* pdf = ExportFilters::forFileName(out);
    if (!pdf || !out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // The status that fail() returns is dropped; the callers turn false into CliFailed
        // themselves.
        c.fail(QStringLiteral("%1: checks are printed to a PDF file; name it .pdf.").arg(out));
        return false;
    }
    // absolutePath() is the folder part, so a bare "checks.pdf" is tested against the current
    // folder. Only the folder is looked at, not a file that may already have that name.
    const QFileInfo folder(QFileInfo(out).absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        c.fail(QStringLiteral("Cannot write %1: the folder does not exist or cannot be written to.")
                   .arg(out));
        return false;
    }
    return true;
}

// Needs no option but the file. Without --file the empty name goes to requireUserFile instead of
// giving the usage message, and of a repeated --file the last one counts.
int listChecks(CliContext& c, const QStringList& args) {
    QString fileName;
    CheckList::View view = CheckList::View::Unprinted;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--file") && i + 1 < args.size())
            fileName = args[++i];
        else if (args[i] == QLatin1String("--printed"))
            view = CheckList::View::Printed;
        else
            return c.usage(kChecksUsage);
    }
    const auto target = requireUserFile(c, fileName);
    if (!target)
        return CliFailed;
    c.out << csvLine({QStringLiteral("Date"), QStringLiteral("Chk #"), QStringLiteral("Payee"),
                      QStringLiteral("Amount"), QStringLiteral("Printed")})
          << '\n';
    // A row without a check number gets an empty cell, not 0.
    for (const CheckListRow& r : CheckList::load(c.database(), target->fileId, view))
        c.out << csvLine({RegionalText::isoDate(r.transDate),
                          r.checkNo ? QString::number(*r.checkNo) : QString(), r.payee,
                          r.amount.toPlainString(2),
                          r.printed ? QStringLiteral("True") : QStringLiteral("False")})
              << '\n';
    return CliOk;
}

// Prints the checks ids (register rows of target's file, in that order) to the
// PDF out and marks them printed; then asks whether they all came out right.
int printIds(CliContext& c, const UserFile& target, const QStringList& ids, QString templateName,
             int startLabel, const QString& out) {
    // The exporter is not tested for null here: each caller has put the same name through
    // checkPdfOut first.
    const Database& db = c.database();
    const ReportExporter* pdf = ExportFilters::forFileName(out);
    // An empty name means that no --template was given. The template kept in the settings is used
    // then, and CheckTemplates::DefaultName when the settings name none. The parameter is taken by
    // value so that it can be replaced here.
    if (templateName.isEmpty())
        templateName = c.settings.readString(QStringLiteral("General"), QStringLiteral("Template"),
                                             CheckTemplates::DefaultName);
    const auto chosen = CheckTemplates::find(db, templateName);
    if (!chosen)
        return c.fail(QStringLiteral("There is no check template named \"%1\".").arg(templateName));

    // The request carries the template's document itself, not its name, along with the rows in
    // print order and the user and file ids as report parameters.
    CheckPrinting::Request request;
    request.templateDocument = CheckTemplates::document(db, chosen->id);
    request.registerIds = ids;
    request.startLabel = startLabel;
    request.parameters.insert(QStringLiteral("UserID"), target.userId);
    request.parameters.insert(QStringLiteral("FileID"), target.fileId);
    // The number-to-words object is one shared instance, so it is given this run's regional
    // settings before each use, here and in alignChecks.
    TNumWords& words = TNumWords::instance();
    words.setRegional(c.regional);
    // Declared outside the lambda because the page count is read after the work is done.
    std::shared_ptr<ReportJob> job;
    // messageOf runs the work and hands back a message if it failed. The data source lives only
    // inside the lambda, for as long as run() needs it. The PDF is written in the callback and not
    // after run() returns, because the marking waits for it: a failed write must leave the checks
    // unmarked.
    if (const auto failure = PrintFailure::messageOf([&] {
            const auto source =
                ReportDataSource::open(c.dataDir, DataStore::tablePassword(c.settings));
            // The checks are marked only once their PDF is in place.
            job =
                CheckPrinting::run(db, *source, request, c.regional, words,
                                   [&](const ReportJob& done) { pdf->write(done.report(), out); });
        }))
        return c.fail(*failure);
    // Checks and pages are counted apart, since several checks can share a page.
    c.out << "Checks printed: " << out << " (" << ids.size()
          << (ids.size() == 1 ? " check, " : " checks, ") << job->pageCount()
          << (job->pageCount() == 1 ? " page)" : " pages)") << Qt::endl;
    // Goes to the error stream, so standard output holds only the result line.
    c.err << CheckConfirmation::Question
          << " If one did not: checks confirm --file NAME --spoiled N[,N...] --reprint "
             "same|next|unprinted"
          << Qt::endl;
    return CliOk;
}

// The register rows of the comma-separated check numbers among checks, in the
// order given; says so when one is not there.
int idsOf(CliContext& c, const std::vector<CheckListRow>& checks, const QString& numbers,
          const QString& among, QStringList& ids) {
    // split() keeps empty parts, so "101,,102" fails at the empty one with the usage message,
    // while the blank in "101, 102" is trimmed away. On failure ids may already hold some rows, so
    // callers must look at the status before using it.
    for (const QString& n : numbers.split(u',')) {
        bool ok = false;
        const int number = n.trimmed().toInt(&ok);
        if (!ok)
            return c.usage(kChecksUsage);
        QString id;
        // A row without a number never equals one, so it cannot be picked. The loop does not stop
        // at a match: if two rows carry the number, the later one in the list is taken.
        for (const CheckListRow& r : checks)
            if (r.checkNo == number)
                id = r.registerId;
        if (id.isEmpty())
            return c.fail(QStringLiteral("Check number %1 is not among the %2 of this file.")
                              .arg(number)
                              .arg(among));
        // A number given twice is printed once: "101,101,103" yields two ids, in the order of
        // their first mention.
        if (!ids.contains(id))
            ids << id;
    }
    return CliOk;
}

int printChecks(CliContext& c, const QStringList& args) {
    QString fileName, numbers, templateName, out;
    int startLabel = 1;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Each option of this subcommand takes a value, so the value is fetched before the name is
        // looked at. A last word without a partner is a usage error.
        if (i + 1 >= args.size())
            return c.usage(kChecksUsage);
        // a stays bound to the option's name; moving i on does not change what it refers to.
        const QString& value = args[++i];
        if (a == QLatin1String("--file"))
            fileName = value;
        else if (a == QLatin1String("--checkno"))
            numbers = value;
        else if (a == QLatin1String("--template"))
            templateName = value;
        else if (a == QLatin1String("--out"))
            out = value;
        else if (a == QLatin1String("--start-label")) {
            bool ok = false;
            startLabel = value.toInt(&ok);
            // ok is tested too, since text that is no number gives 0. The limits themselves, 1 and
            // 100, are accepted.
            if (!ok || startLabel < 1 || startLabel > 100) {
                c.err << "The start label is a number from 1 to 100." << Qt::endl;
                return c.usage(kChecksUsage);
            }
        } else
            return c.usage(kChecksUsage);
    }
    // Only the numbers and the output name are tested here; a missing file name is left to
    // requireUserFile.
    if (numbers.isEmpty() || out.isEmpty())
        return c.usage(kChecksUsage);
    // A folder that cannot take the file is refused before any work.
    if (!checkPdfOut(c, out))
        return CliFailed;
    const auto target = requireUserFile(c, fileName);
    if (!target)
        return CliFailed;
    QStringList ids;
    // The status is passed on as it is, because idsOf tells a malformed number (usage) from one
    // that is not in the list (failure).
    if (const int status = idsOf(c, CheckList::load(c.database(), target->fileId), numbers,
                                 QStringLiteral("checks"), ids);
        status != CliOk)
        return status;
    return printIds(c, *target, ids, templateName, startLabel, out);
}

// Arguments, output folder, user file and check numbers are all tested before
// CheckConfirmation::apply, the step that changes the register. Keep new tests above it, so that a
// refused command leaves the checks as they were.
int confirmChecks(CliContext& c, const QStringList& args) {
    QMap<QString, QString> options;
    // Reads whole pairs only. An odd last word is not seen by this loop; the size test below
    // catches it.
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (!QStringList{QStringLiteral("--file"), QStringLiteral("--spoiled"),
                         QStringLiteral("--reprint"), QStringLiteral("--template"),
                         QStringLiteral("--out")}
                 .contains(args[i]))
            return c.usage(kChecksUsage);
        // insert() replaces, so the last value of a repeated option counts.
        options.insert(args[i], args[i + 1]);
    }
    const auto reprint =
        CheckConfirmation::reprintFrom(options.value(QStringLiteral("--reprint")));
    // reprint is empty when --reprint is missing or its word is not known, so both cases end here.
    if (args.size() % 2 != 0 || !reprint || options.value(QStringLiteral("--spoiled")).isEmpty())
        return c.usage(kChecksUsage);
    const QString out = options.value(QStringLiteral("--out"));
    // --out is optional, but when given it must be usable before the checks are changed, as
    // printing comes last.
    if (!out.isEmpty() && !checkPdfOut(c, out))
        return CliFailed;
    const auto target = requireUserFile(c, options.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;
    const Database& db = c.database();
    // Only printed checks can be spoiled, so the numbers are looked up in the printed view alone;
    // an unprinted one is reported as not among them.
    QStringList spoiled;
    if (const int status =
            idsOf(c, CheckList::load(db, target->fileId, CheckList::View::Printed),
                  options.value(QStringLiteral("--spoiled")), QStringLiteral("printed checks"),
                  spoiled);
        status != CliOk)
        return status;
    // Receives the rows that are to be printed again. It is empty when the checks only go back
    // among the unprinted ones.
    QStringList again;
    if (const auto failure = PrintFailure::messageOf([&] {
            again = CheckConfirmation::apply(db, target->fileId, spoiled, *reprint);
        }))
        return c.fail(*failure);
    // The list is loaded anew after apply(), since under "next" the rows to print again carry new
    // numbers by now. The numbers come out in the list's order, not in the order of --spoiled.
    QStringList numbers;
    for (const CheckListRow& r : CheckList::load(db, target->fileId, CheckList::View::Unprinted))
        if (again.contains(r.registerId))
            numbers << QString::number(r.checkNo.value_or(0));
    // With nothing to print again there are no new numbers to tell, so the numbers are shown as
    // they were typed.
    c.out << (again.isEmpty() ? "Back among the unprinted checks: "
                              : "To print again: ")
          << (again.isEmpty() ? options.value(QStringLiteral("--spoiled")) : numbers.join(u','))
          << Qt::endl;
    // Without --out the command ends here, and the checks to print again wait among the unprinted
    // ones.
    if (again.isEmpty() || out.isEmpty())
        return CliOk;
    // Printing starts at the first label. A missing --template arrives as an empty string, for
    // which printIds takes the one from the settings.
    return printIds(c, *target, again, options.value(QStringLiteral("--template")), 1, out);
}

// Works from the template alone: no user file is asked for and no check is touched.
int alignChecks(CliContext& c, const QStringList& args) {
    QString templateName, out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--template") && i + 1 < args.size())
            templateName = args[++i];
        else if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else
            return c.usage(kChecksUsage);
    }
    if (templateName.isEmpty() || out.isEmpty())
        return c.usage(kChecksUsage);
    if (!checkPdfOut(c, out))
        return CliFailed;
    const auto chosen = CheckTemplates::find(c.database(), templateName);
    if (!chosen)
        return c.fail(QStringLiteral("There is no check template named \"%1\".").arg(templateName));
    TNumWords& words = TNumWords::instance();
    words.setRegional(c.regional);
    if (const auto failure = PrintFailure::messageOf([&] {
            const auto job = CheckAlignment::run(CheckTemplates::document(c.database(), chosen->id),
                                                 chosen->name, c.regional, words);
            // The page is written after run() has returned, without a callback as in printIds,
            // because nothing has to be marked. The exporter is known to exist from checkPdfOut.
            ExportFilters::forFileName(out)->write(job->report(), out);
        }))
        return c.fail(*failure);
    c.out << "Alignment page printed: " << out << Qt::endl;
    return CliOk;
}

int positivePay(CliContext& c, const QStringList& args) {
    QMap<QString, QString> options;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (!QStringList{QStringLiteral("--file"), QStringLiteral("--from"), QStringLiteral("--to"),
                         QStringLiteral("--out")}
                 .contains(args[i]))
            return c.usage(kChecksUsage);
        options.insert(args[i], args[i + 1]);
    }
    // Four different keys mean that all four options are there, as the loop lets no other name in
    // and the map holds a name once. Giving --from twice and leaving out --to makes four pairs but
    // three keys, and is refused.
    if (args.size() % 2 != 0 || options.size() != 4)
        return c.usage(kChecksUsage);
    QDate from, to;
    // The dates are read in turn, so a bad --from ends the command before --to is looked at.
    if (!readDateOption(c, options, QStringLiteral("--from"), from) ||
        !readDateOption(c, options, QStringLiteral("--to"), to))
        return CliFailed;
    const auto target = requireUserFile(c, options.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;
    const QString out = options.value(QStringLiteral("--out"));
    // write() reports trouble by throwing PositivePayError, so this handler catches it directly
    // instead of using messageOf. The count it returns is the number of checks in the message.
    try {
        const int n = PositivePay::write(c.database(), target->fileId, from, to,
                                         PositivePay::Layout::read(c.settings), out);
        c.out << "Positive Pay file written: " << out << " (" << n
              << (n == 1 ? " check)" : " checks)") << Qt::endl;
    } catch (const PositivePayError& e) {
        return c.fail(e.message());
    }
    return CliOk;
}

int runChecks(CliContext& c, const QStringList& args) {
    return runSubcommand(c, args, kChecksUsage,
                         {{QStringLiteral("list"), listChecks},
                          {QStringLiteral("print"), printChecks},
                          {QStringLiteral("align"), alignChecks},
                          {QStringLiteral("positive-pay"), positivePay},
                          {QStringLiteral("confirm"), confirmChecks}});
}

int listTemplates(CliContext& c, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(kTemplatesUsage);
    // The heading is printed even when there are no templates, so the output is CSV in either
    // case.
    c.out << csvLine({QStringLiteral("Name")}) << '\n';
    for (const CheckTemplates::Entry& e : CheckTemplates::list(c.database()))
        c.out << csvLine({e.name}) << '\n';
    return CliOk;
}

int exportTemplate(CliContext& c, const QStringList& args) {
    // Exactly the template's name and the file name; there are no options.
    if (args.size() != 2)
        return c.usage(kTemplatesUsage);
    const auto chosen = CheckTemplates::find(c.database(), args[0]);
    if (!chosen)
        return c.fail(QStringLiteral("There is no check template named \"%1\".").arg(args[0]));
    if (const auto failure = PrintFailure::messageOf([&] {
            CheckTemplates::exportFile(c.database(), chosen->id, args[1]);
        }))
        return c.fail(*failure);
    c.out << "Template exported: " << args[1] << Qt::endl;
    return CliOk;
}

int importTemplate(CliContext& c, const QStringList& args) {
    // The order is fixed: file name, --name, then the new name. The words are taken by position,
    // so --name cannot come first.
    if (args.size() != 3 || args[1] != QLatin1String("--name"))
        return c.usage(kTemplatesUsage);
    // Trimmed only for this test; the name goes to importFile as it was typed.
    if (args[2].trimmed().isEmpty())
        return c.fail(QStringLiteral("'Template' Name cannot be blank."));
    if (const auto failure = PrintFailure::messageOf([&] {
            CheckTemplates::importFile(c.database(), args[0], args[2]);
        }))
        return c.fail(*failure);
    // Shows at most the first 30 characters: a name of 35 is told without its last five.
    c.out << "Template imported: " << args[2].left(30) << Qt::endl;
    return CliOk;
}

int templateOffset(CliContext& c, const QStringList& args) {
    if (args.isEmpty())
        return c.usage(kTemplatesUsage);
    // Optional values keep "not given" apart from 0, which is a real offset that moves the print
    // back to its place.
    std::optional<double> x, y;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            return c.usage(kTemplatesUsage);
        bool ok = false;
        // The number is checked before the option's name, so "--z abc" gets the message about
        // millimetres as well as the usage line.
        const double v = args[i + 1].toDouble(&ok);
        if (!ok || v < -50 || v > 50) {
            c.err << "An offset is a number of millimetres from -50 to 50." << Qt::endl;
            return c.usage(kTemplatesUsage);
        }
        if (args[i] == QLatin1String("--x"))
            x = v;
        else if (args[i] == QLatin1String("--y"))
            y = v;
        else
            return c.usage(kTemplatesUsage);
        ++i;
    }
    const auto chosen = CheckTemplates::find(c.database(), args[0]);
    if (!chosen)
        return c.fail(QStringLiteral("There is no check template named \"%1\".").arg(args[0]));
    if (const auto failure = PrintFailure::messageOf([&] {
            // The stored offset is read first, to be shown as it is or to supply the direction
            // that was not given. With 1.5 right and -2.0 down stored, "--x 3" sets 3.0 and -2.0.
            CheckAlignment::Offset offset =
                CheckAlignment::offset(CheckTemplates::document(c.database(), chosen->id));
            // With neither option nothing is written and the command only shows the offset.
            if (x || y) {
                offset = {x.value_or(offset.x), y.value_or(offset.y)};
                CheckAlignment::setOffset(c.database(), chosen->id, offset);
            }
            // Stands inside the guarded work, after setOffset(), so a failed change prints no
            // offset. One decimal is shown, but the value is handed over unrounded: 2.04 reads as
            // 2.0.
            c.out << "Offset of " << chosen->name << ": " << QString::number(offset.x, 'f', 1)
                  << " mm right, " << QString::number(offset.y, 'f', 1) << " mm down" << Qt::endl;
        }))
        return c.fail(*failure);
    return CliOk;
}

int templateSignature(CliContext& c, const QStringList& args) {
    // The two forms differ in length: NAME --clear is two words, NAME --image FILE is three. Any
    // other shape is a usage error.
    const bool clear = args.size() == 2 && args[1] == QLatin1String("--clear");
    if (!clear && (args.size() != 3 || args[1] != QLatin1String("--image")))
        return c.usage(kTemplatesUsage);
    const auto chosen = CheckTemplates::find(c.database(), args[0]);
    if (!chosen)
        return c.fail(QStringLiteral("There is no check template named \"%1\".").arg(args[0]));
    // Stays empty for --clear, which is how withPicture is told to take the signature out.
    QByteArray picture;
    if (!clear) {
        // The picture is read in full before the template is touched, so an unreadable file leaves
        // the template unchanged.
        QFile file(args[2]);
        if (!file.open(QIODevice::ReadOnly))
            return c.fail(QStringLiteral("Cannot read %1: %2").arg(args[2], file.errorString()));
        picture = file.readAll();
    }
    // The whole document is read, changed and stored back under the same id. If reading or
    // changing it fails, update() is not reached.
    if (const auto failure = PrintFailure::messageOf([&] {
            CheckTemplates::update(
                c.database(), chosen->id,
                CheckSignature::withPicture(CheckTemplates::document(c.database(), chosen->id),
                                            picture));
        }))
        return c.fail(*failure);
    c.out << (clear ? "Signature removed from " : "Signature kept in ") << chosen->name
          << Qt::endl;
    return CliOk;
}

int runTemplates(CliContext& c, const QStringList& args) {
    return runSubcommand(c, args, kTemplatesUsage,
                         {{QStringLiteral("list"), listTemplates},
                          {QStringLiteral("export"), exportTemplate},
                          {QStringLiteral("import"), importTemplate},
                          {QStringLiteral("offset"), templateOffset},
                          {QStringLiteral("signature"), templateSignature}});
}

// The registrations stand last because they copy the usage texts above, which must be initialised
// first. Each name can be registered once: emplace() keeps the entry that is already there.
const CliRegistration checksReg(QStringLiteral("checks"), {kChecksUsage, runChecks});
const CliRegistration templatesReg(QStringLiteral("templates"), {kTemplatesUsage, runTemplates});

} // namespace
