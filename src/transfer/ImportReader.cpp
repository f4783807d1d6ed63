#include "transfer/ImportReader.h"

#include "transfer/Lr3Reader.h"
#include "transfer/LrkReader.h"
#include "transfer/OfxReader.h"
#include "transfer/QifReader.h"
#include "transfer/TextDecoding.h"
#include "transfer/TxtReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ImportKind importKindOf(const QString& path) {
    const QString name = QFileInfo(path.trimmed()).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return ImportKind::None;
    const QString ext = name.mid(dot).toLower();
    if (ext == QLatin1String(".qif"))
        return ImportKind::Qif;
    if (ext == QLatin1String(".ofx") || ext == QLatin1String(".ofc"))
        return ImportKind::Ofx;
    if (ext == QLatin1String(".lrk"))
        return ImportKind::Lrk;
    if (ext == QLatin1String(".txt"))
        return ImportKind::Txt;
    if (ext == QLatin1String(".lr3"))
        return ImportKind::Lr3;
    return ImportKind::None;
}

namespace {

ImportReadResult readText(ImportKind kind, const QString& text, const ImportOptions& options) {
    switch (kind) {
    case ImportKind::Qif: return QifReader::read(text, options);
    case ImportKind::Ofx: return OfxReader::read(text, options);
    case ImportKind::Lrk: return LrkReader::read(text, options);
    case ImportKind::Txt: return TxtReader::read(text, options);
    case ImportKind::Lr3: return Lr3Reader::read(text, options);
    case ImportKind::None: break;
    }
    return {};
}

} // namespace

ImportReadResult readImportFile(const QString& path, const ImportOptions& options) {
    ImportReadResult result;
    const ImportKind kind = importKindOf(path);
    if (kind != ImportKind::None) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        } else {
            const QString text = TextDecoding::decode(file.readAll());
            result = readText(kind, text, options);
        }
    }
    result.table.sortByColumn(StagingTable::Date, Qt::AscendingOrder, options.regional);
    result.table.removeBalanceColumn();
    return result;
}
