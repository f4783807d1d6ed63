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

QPrinter& printer() {
    static QPointer<Holder> holder;
    if (!holder)
        holder = new Holder(QCoreApplication::instance());
    return holder->printer;
}

} // namespace ReportPrinterSetup
