// The report and check template document: any bytes are refused with a
// message or read whole, and what was read writes out and reads back.
#include "FuzzSupport.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportTemplate.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Fonts and colours of the description want the GUI types.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReportDescription description;
    try {
        description = ReportTemplate::fromJson(fuzz::bytes(data, size));
    } catch (const ReportError&) {
        return 0;
    }
    try {
        ReportTemplate::fromJson(ReportTemplate::toJson(description));
    } catch (const ReportError&) {
        std::abort(); // the program's own output must read back
    }
    return 0;
}
