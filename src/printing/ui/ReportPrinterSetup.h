#pragma once

#include "printing/report/PrintPolicy.h"

#include <QPrinter>

// The program's one printer set-up, shared by every print dialog so that the
// chosen printer stays chosen between prints. It lives as long as the
// application object.
namespace ReportPrinterSetup {

QPrinter& printer();

// The printer's duplex mode for the one a report asks for.
QPrinter::DuplexMode printerDuplex(DuplexMode mode);

// Puts a report's paper, duplex and name on printer, which prints the full
// page (the pages place their items from the sheet's corner).
void apply(QPrinter& printer, const PrintPolicy::Setup& setup);

// The range, copies and collation the print dialog left on printer.
PrintPolicy::Choice choiceOf(const QPrinter& printer);

} // namespace ReportPrinterSetup
