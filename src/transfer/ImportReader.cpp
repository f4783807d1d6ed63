#include "transfer/ImportReader.h"

#include "platform/RegionalText.h"
#include "transfer/CsvReader.h"
#include "transfer/Lr3Reader.h"
#include "transfer/LrkReader.h"
#include "transfer/OfxReader.h"
#include "transfer/QifReader.h"
#include "transfer/TextDecoding.h"
#include "transfer/TxtReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

ImportKind importKindOf(const QString& path) {
    const QString name = QFileInfo(path.trimmed()).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return ImportKind::None;
    const QString ext = name.mid(dot).toLower();
    if (ext == QLatin1String(".qif"))
        return ImportKind::Qif;
    // ".qfx" is the same format under the name many banks download it with.
    if (ext == QLatin1String(".ofx") || ext == QLatin1String(".qfx") ||
        ext == QLatin1String(".ofc"))
        return ImportKind::Ofx;
    if (ext == QLatin1String(".lrk"))
        return ImportKind::Lrk;
    if (ext == QLatin1String(".txt"))
        return ImportKind::Txt;
    if (ext == QLatin1String(".lr3"))
        return ImportKind::Lr3;
    if (ext == QLatin1String(".csv"))
        return ImportKind::Csv;
    return ImportKind::None;
}

QStringList readableExtensions() {
    return {QStringLiteral(".qif"), QStringLiteral(".ofx"), QStringLiteral(".qfx"),
            QStringLiteral(".ofc"), QStringLiteral(".lrk"), QStringLiteral(".txt"),
            QStringLiteral(".lr3"), QStringLiteral(".csv")};
}

QString unreadableTypeMessage(const QString& path) {
    return QStringLiteral("\"%1\" cannot be imported: there is no reader for its file type. "
                          "Files that can be imported: %2.")
        .arg(QDir::toNativeSeparators(QFileInfo(path.trimmed()).fileName()),
             readableExtensions().join(QLatin1String(", ")));
}

std::optional<QDate> ImportOptions::readDate(QStringView text) const {
    if (dateReader)
        return dateReader(text.toString());
    if (dateOrder)
        return DateOrders::read(text, *dateOrder, regional);
    return RegionalText::parseDate(text, regional);
}

namespace {

ImportReadResult readText(ImportKind kind, const QString& text, const ImportOptions& options) {
    switch (kind) {
    case ImportKind::Qif: return QifReader::read(text, options);
    case ImportKind::Ofx: return OfxReader::read(text, options);
    case ImportKind::Lrk: return LrkReader::read(text, options);
    case ImportKind::Txt: return TxtReader::read(text, options);
    case ImportKind::Lr3: return Lr3Reader::read(text, options);
    case ImportKind::Csv:
    case ImportKind::None: break;
    }
    return {};
}

// A bank's comma-separated file: its layout, then the map the caller chooses
// for it (the map its header words give when the caller has no say).
ImportReadResult readCsv(QFile& file, const ImportOptions& options) {
    ImportReadResult result;
    const QString name = QFileInfo(file.fileName()).fileName();
    const QByteArray bytes = file.readAll();
    CsvLayout layout = CsvLayout::of(bytes, name);
    if (!layout.ok()) {
        result.error = layout.error;
        return result;
    }
    std::optional<CsvColumnMap> map =
        options.csvMap ? options.csvMap(layout) : CsvColumnMap::fromHeader(layout.header);
    if (!map) {
        result.error = layout.unmappedMessage(name);
        return result;
    }
    // A map chosen for another encoding or delimiter reads the file again so.
    if ((map->encoding != CsvText::Encoding::Auto && map->encoding != layout.encoding) ||
        (!map->delimiter.isNull() && map->delimiter != layout.delimiter)) {
        layout = CsvLayout::of(bytes, name, map->encoding, map->delimiter);
        if (!layout.ok()) {
            result.error = layout.error;
            return result;
        }
    }
    return CsvReader::read(layout, *map, options, name);
}

// A QIF or text file that stopped at a date may write all its dates in one
// other usual order (a bank abroad); offered once, then read in that order.
ImportReadResult readInFileOrder(ImportKind kind,
                                 const std::function<ImportReadResult(const ImportOptions&)>& read,
                                 const ImportOptions& options) {
    ImportReadResult first = read(options);
    if (first.ok() || options.dateOrder || !options.offerDateOrder ||
        (kind != ImportKind::Qif && kind != ImportKind::Txt))
        return first;
    // A large file's rows fall on far fewer days, and the guess only asks
    // whether every date reads: each distinct text is kept once.
    QSet<QString> dates;
    ImportOptions gather = options;
    gather.dateReader = [&dates, &options](const QString& date) -> std::optional<QDate> {
        dates.insert(date);
        return options.today;
    };
    read(gather);
    const std::optional<DateOrder> order =
        DateOrders::guess(QStringList(dates.cbegin(), dates.cend()), options.regional);
    if (!order || !options.offerDateOrder(*order))
        return first;
    ImportOptions again = options;
    again.dateOrder = order;
    return read(again);
}

} // namespace

ImportReadResult readImportFile(const QString& path, const ImportOptions& options) {
    ImportReadResult result;
    const ImportKind kind = importKindOf(path);
    if (kind == ImportKind::None) {
        result.error = unreadableTypeMessage(path);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        } else {
            if (kind == ImportKind::Csv) {
                result = readCsv(file, options);
            } else if (kind == ImportKind::Qif) {
                // The largest files people import; read without holding them.
                result = readInFileOrder(
                    kind,
                    [&file](const ImportOptions& o) {
                        file.seek(0);
                        return QifReader::read(file, o);
                    },
                    options);
            } else {
                const QString text = TextDecoding::decode(file);
                result = readInFileOrder(
                    kind, [&](const ImportOptions& o) { return readText(kind, text, o); }, options);
            }
        }
    }
    // A record without any date line is dated today, as one with an empty date
    // is; otherwise its empty cell would sort first and stop the posting.
    const QString today = RegionalText::formatDate(options.today, options.regional);
    for (qsizetype row = 0; row < result.table.rowCount(); ++row) {
        if (TextDecoding::trimBlanks(result.table.cellView(row, StagingTable::Date)).isEmpty())
            result.table.setCell(row, StagingTable::Date, today);
    }
    // Rules name payees before duplicates are looked for. Export files keep
    // the names they were written with.
    if (kind != ImportKind::Lr3)
        PayeeRules::apply(options.payeeRules, result.table);
    result.table.sortByColumn(StagingTable::Date, Qt::AscendingOrder, options.regional);
    result.table.removeBalanceColumn();
    return result;
}
