// The settings file: any bytes read as sections and keys, and a value written
// into it reads back as written.
#include "FuzzSupport.h"
#include "platform/IniError.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InputFile input(data, size, "ledgerine.ini");
    IniFile ini(input.path());
    QStringList sections;
    // The file is UTF-8 with lines ended by LF; other input is only read.
    const QByteArray raw = fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(raw);
    const bool plain = text.toUtf8() == raw && !raw.contains('\r');
    for (const QString& line : text.split(u'\n')) {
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
    if (!plain)
        return 0;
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
