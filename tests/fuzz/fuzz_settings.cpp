// The settings file: any bytes read as sections and keys, and a value written
// into it reads back as written.
#include "FuzzSupport.h"
#include "platform/IniError.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InputFile input(data, size, "ledgerine.ini");
    IniFile ini(input.path());
    QStringList sections;
    for (const QString& line : TextDecoding::splitLines(TextDecoding::decode(fuzz::bytes(data, size)))) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']'))
            sections << t.mid(1, t.size() - 2);
    }
    for (const QString& section : sections)
        for (const QString& key : ini.readSectionKeys(section)) {
            ini.readString(section, key, QString());
            ini.readInteger(section, key, 0);
            ini.readBool(section, key, false);
        }
    const QString section = sections.value(0, QStringLiteral("Main"));
    try {
        ini.writeString(section, QStringLiteral("FuzzKey"), QStringLiteral("value 1"));
    } catch (const IniError&) {
        return 0;
    }
    if (ini.readString(section, QStringLiteral("FuzzKey"), QString()) != QLatin1String("value 1"))
        std::abort();
    return 0;
}
