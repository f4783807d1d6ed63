/*
 * Writes a rendered report as a one-sheet workbook through libxlsxwriter. The report becomes a
 * ReportTable, whose rows are gathered into one list of lines; that list is checked against the
 * sheet limits and measured for column widths before any file is created. The cells are then
 * written to a temporary path as dates, numbers or text, so that a spreadsheet can calculate with
 * them. Closing the workbook completes the file, and only then does WorkbookNumbers::tidy work on
 * it.
 */
#include "printing/report/exporters/ExcelExporter.h"

#include "printing/report/exporters/ExportError.h"
#include "printing/report/exporters/ReportTable.h"
#include "printing/report/exporters/WorkbookNumbers.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

// Longer texts are cut to this length, since the library refuses a longer string and that error
// would fail the whole export.
constexpr int maxCellText = 32767; // the format's limit for one cell

// A sheet name: at most 31 characters, none of []:*?/\ .
QString sheetName(const QString& title) {
    QString name;
    // Control characters are dropped along with the forbidden ones.
    for (QChar c : title)
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            name += c;
    // The second trim removes a blank that the cut at 31 may have left at the end.
    name = name.trimmed().left(31).trimmed();
    if (name.startsWith(u'\''))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isInteger(const QVariant& v) {
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Each pair is indexed by boldness: [0] regular, [1] bold. The workbook owns the formats, so the
// pointers are good only until workbook_close.
struct Formats {
    lxw_format* text[2];
    lxw_format* number[2];
    lxw_format* integer[2];
    lxw_format* money[2];
    lxw_format* date[2];
};

// An empty money format falls back to two decimals without a currency sign. Texts keep the default
// number format.
Formats makeFormats(lxw_workbook* book, const QString& moneyFormat) {
    const QByteArray money =
        (moneyFormat.isEmpty() ? QStringLiteral("#,##0.00") : moneyFormat).toUtf8();
    Formats f{};
    for (int bold = 0; bold < 2; ++bold) {
        f.text[bold] = workbook_add_format(book);
        f.number[bold] = workbook_add_format(book);
        format_set_num_format(f.number[bold], "#,##0.00");
        f.integer[bold] = workbook_add_format(book);
        format_set_num_format(f.integer[bold], "0");
        f.money[bold] = workbook_add_format(book);
        format_set_num_format(f.money[bold], money.constData());
        f.date[bold] = workbook_add_format(book);
        format_set_num_format(f.date[bold], "yyyy-mm-dd");
        if (bold) {
            for (lxw_format* format :
                 {f.text[bold], f.number[bold], f.integer[bold], f.money[bold], f.date[bold]})
                format_set_bold(format);
        }
    }
    return f;
}

} // namespace

void ExcelExporter::write(const RenderedReport& report, const QString& path) const {
    const ReportTable table = ReportTable::from(report);

    // The heading lines, a blank row, the column titles, the body.
    std::vector<const ReportTable::Row*> lines;
    for (const ReportTable::Row& row : table.heading)
        lines.push_back(&row);
    const bool titled = std::any_of(table.columnTitles.begin(), table.columnTitles.end(),
                                    [](const QString& t) { return !t.isEmpty(); });
    ReportTable::Row titles;
    titles.band = BandKind::ColumnHeader;
    for (const QString& t : table.columnTitles)
        titles.cells.push_back({t, {}, {}});
    // Given the Title band so that the width pass skips it like a heading line.
    const ReportTable::Row blank{BandKind::Title, {}};
    if (titled) {
        // A report without heading lines starts directly with its titles, with no blank row on
        // top.
        if (!lines.empty())
            lines.push_back(&blank);
        lines.push_back(&titles);
    }
    for (const ReportTable::Row& row : table.rows)
        lines.push_back(&row);

    size_t columnCount = 0;
    for (const ReportTable::Row* row : lines)
        columnCount = std::max(columnCount, row->cells.size());
    // Checked before the workbook exists, so an oversized report fails without writing anything.
    // It also keeps the later casts to the library's row and column types in range.
    if (lines.size() > size_t{LXW_ROW_MAX} || columnCount > size_t{LXW_COL_MAX})
        throw ExportError(failure(path, QStringLiteral("The report has more rows or columns "
                                                       "than a worksheet holds.")));
    // Widths run from 8 to 60 characters, counted on the shown text: a text of 3 leaves 8, one of
    // 100 gives 60. Two more are added when the column is set, making 10 and 62.
    std::vector<int> widths(columnCount, 8);
    for (const ReportTable::Row* row : lines) {
        if (row->band == BandKind::Title)
            continue; // a long heading should not widen the first column
        for (size_t c = 0; c < row->cells.size(); ++c)
            widths[c] =
                std::max(widths[c], std::min(60, static_cast<int>(row->cells[c].text.size())));
    }

    // The library writes to tempPath, while the error messages name path, the file the user asked
    // for.
    writeNamed(path, [&](const QString& tempPath) {
        const QByteArray file = QFile::encodeName(tempPath);
        lxw_workbook_options options{};
        // In this mode a row can no longer be changed once a later one has begun, so the loop
        // below must go through the rows from top to bottom.
        options.constant_memory = LXW_TRUE; // rows go to disk as they are written
        lxw_workbook* book = workbook_new_opt(file.constData(), &options);
        if (!book)
            throw ExportError(failure(path, QStringLiteral("The workbook could not be created.")));
        const QByteArray name = sheetName(report.title).toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
        const QByteArray title = report.title.toUtf8();
        lxw_doc_properties properties{};
        properties.title = title.isEmpty() ? nullptr : const_cast<char*>(title.constData());
        workbook_set_properties(book, &properties);
        const Formats formats = makeFormats(book, report.moneyFormat);

        lxw_error first = LXW_NO_ERROR;
        // Keeps the first error and lets the writing go on. Throwing from inside the loops would
        // skip workbook_close and leak the workbook.
        const auto check = [&first](lxw_error e) {
            if (e != LXW_NO_ERROR && first == LXW_NO_ERROR)
                first = e;
        };
        for (size_t c = 0; c < widths.size(); ++c)
            check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       widths[c] + 2, nullptr));
        for (size_t r = 0; r < lines.size(); ++r) {
            const ReportTable::Row& row = *lines[r];
            const auto rowNo = static_cast<lxw_row_t>(r);
            // The title row is recognised by its address. Everything down to it stays in view:
            // with two heading lines and the blank row, titles are at index 3 and the split is at
            // 4.
            if (&row == &titles)
                worksheet_freeze_panes(sheet, rowNo + 1, 0);
            // Only detail rows are regular; titles, headings and the other bands come out bold.
            const int bold = row.band == BandKind::Detail ? 0 : 1;
            for (size_t c = 0; c < row.cells.size(); ++c) {
                const ReportTable::Cell& cell = row.cells[c];
                const auto col = static_cast<lxw_col_t>(c);
                // An invalid date fails this test and is handled as text below.
                if (cell.value.typeId() == QMetaType::QDate && cell.value.toDate().isValid()) {
                    const QDate d = cell.value.toDate();
                    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                    check(worksheet_write_datetime(sheet, rowNo, col, &dt, formats.date[bold]));
                } else if (isNumber(cell.value)) {
                    // Money is tested first, by the cell's format, because a plain double does not
                    // tell an amount from another number. Whole numbers get no decimals or
                    // grouping; the rest show two decimals.
                    lxw_format* format = cell.format == u"money" ? formats.money[bold]
                                         : isInteger(cell.value) ? formats.integer[bold]
                                                                 : formats.number[bold];
                    check(worksheet_write_number(sheet, rowNo, col, cell.value.toDouble(), format));
                } else {
                    const QString text = cell.text.isEmpty() ? cell.value.toString() : cell.text;
                    // Cells with neither text nor value are left out of the sheet.
                    if (text.isEmpty())
                        continue;
                    const QByteArray utf8 = text.left(maxCellText).toUtf8();
                    check(worksheet_write_string(sheet, rowNo, col, utf8.constData(),
                                                 formats.text[bold]));
                }
            }
        }
        check(workbook_close(book)); // frees the workbook whatever happens
        if (first != LXW_NO_ERROR)
            throw ExportError(failure(path, QString::fromUtf8(lxw_strerror(first))));
        // Has to follow the close, which is what completes the file at tempPath. An empty result
        // means success; otherwise the returned text becomes the reason in the error.
        if (const QString why = WorkbookNumbers::tidy(tempPath); !why.isEmpty())
            throw ExportError(failure(path, why));
    });
}
