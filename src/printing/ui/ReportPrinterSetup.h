#pragma once

class QPrinter;

// The program's one printer set-up, shared by every print dialog so that the
// chosen printer stays chosen between prints. It lives as long as the
// application object.
namespace ReportPrinterSetup {

QPrinter& printer();

} // namespace ReportPrinterSetup
