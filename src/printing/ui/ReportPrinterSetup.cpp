/*
 * Keeps one printer object for the whole program and translates between it and the report's print
 * settings. A print calls apply before the dialog, to put the report's wishes on the printer, and
 * choiceOf after it, to read what the user settled on.
 */
#include "printing/ui/ReportPrinterSetup.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QPrinter>

namespace {

// Owned by the application object, so the printer goes before the platform.
class Holder : public QObject {
public:
    explicit Holder(QObject* parent) : QObject(parent), printer(QPrinter::HighResolution) {}
    QPrinter printer;
};

} // namespace

namespace ReportPrinterSetup {

// Created at the first call, which needs the application object to exist already as its parent.
// The QPointer becomes null when that parent deletes the holder, so no dangling pointer is kept.
QPrinter& printer() {
    static QPointer<Holder> holder;
    if (!holder)
        holder = new Holder(QCoreApplication::instance());
    return holder->printer;
}

QPrinter::DuplexMode printerDuplex(DuplexMode mode) {
    switch (mode) {
    case DuplexMode::LongSide:
        return QPrinter::DuplexLongSide;
    case DuplexMode::ShortSide:
        return QPrinter::DuplexShortSide;
    case DuplexMode::None:
        break;
    }
    return QPrinter::DuplexNone;
}

// A report without a paper of its own leaves the printer's size and orientation as they are; the
// other settings are replaced each time.
void apply(QPrinter& printer, const PrintPolicy::Setup& setup) {
    if (setup.paper) {
        printer.setPageSize(setup.paper->size);
        printer.setPageOrientation(setup.paper->orientation);
    }
    printer.setDuplex(printerDuplex(setup.duplex));
    printer.setFullPage(true);
    printer.setDocName(setup.docName);
}

// Any print range other than all or current, a selection included, counts as a page range.
PrintPolicy::Choice choiceOf(const QPrinter& printer) {
    PrintPolicy::Choice choice;
    choice.range = printer.printRange() == QPrinter::AllPages      ? PrintPolicy::Range::All
                   : printer.printRange() == QPrinter::CurrentPage ? PrintPolicy::Range::Current
                                                                   : PrintPolicy::Range::Pages;
    choice.from = printer.fromPage();
    choice.to = printer.toPage();
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    return choice;
}

} // namespace ReportPrinterSetup
