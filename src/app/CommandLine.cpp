#include "app/CommandLine.h"

CommandLine CommandLine::parse(const QStringList& args) {
    const QString r = QStringLiteral("-r");
    CommandLine c;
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
            c.repair = args[1] == r;
        }
    }
    // No argument, or more than two: nothing changes.
    return c;
}
