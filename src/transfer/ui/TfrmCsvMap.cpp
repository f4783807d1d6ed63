/*
 * Lets the user say what each column of a CSV file holds and shows at once how the first rows read
 * under that choice. The widgets are the only store of the map: showMap writes one into them and
 * map reads it back. A change of encoding or delimiter splits the kept bytes again and rebuilds
 * the grid, while other changes only redraw the preview. While filling_ is set, the change
 * handlers do nothing, so that code can fill the widgets without setting off a redraw for each
 * one. Saved maps pass through CsvMapStore.
 */
#include "transfer/ui/TfrmCsvMap.h"

#include "engine/EngineError.h"
#include "platform/ui/UiContext.h"
#include "transfer/CsvMapStore.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using Role = CsvColumnMap::Role;

namespace {

// A combo box whose items carry a value; the first item, "Detect", none.
template <typename T>
void setChoice(QComboBox* box, const std::optional<T>& value) {
    // Index 0 is "Detect", which is also where a value ends up that the box does not list. The
    // search starts at 1 because item 0 has no data, and reading it as an int would give 0 and
    // could match a real value.
    int at = 0;
    if (value)
        for (int i = 1; i < box->count(); ++i)
            if (box->itemData(i).value<T>() == *value)
                at = i;
    box->setCurrentIndex(at);
}

template <typename T>
std::optional<T> choice(const QComboBox* box) {
    // Covers both "Detect" at 0 and a box with no current item, whose index is -1.
    if (box->currentIndex() <= 0)
        return std::nullopt;
    return box->currentData().value<T>();
}

} // namespace

// The order matters at the end: the widgets have to exist and be connected before fillMaps and
// showMap fill them, and showMap is what first lays out the file and builds the grid.
TfrmCsvMap::TfrmCsvMap(UiContext& ui, const Database& db, QByteArray bytes, QString fileName,
                       const std::optional<CsvColumnMap>& start, QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), bytes_(std::move(bytes)), fileName_(std::move(fileName)) {
    setObjectName(QStringLiteral("TfrmCsvMap"));
    setWindowTitle(QStringLiteral("Column Map"));

    cboEncoding = new QComboBox(this);
    cboEncoding->setObjectName(QStringLiteral("cboEncoding"));
    cboEncoding->addItem(QStringLiteral("Detect"));
    // The values are stored as plain ints, as in the next three boxes, because setChoice and
    // choice are called with int; an enum stored directly would not compare the same way.
    cboEncoding->addItem(QStringLiteral("UTF-8"), int(CsvText::Encoding::Utf8));
    cboEncoding->addItem(QStringLiteral("UTF-16"), int(CsvText::Encoding::Utf16));
    cboEncoding->addItem(QStringLiteral("Windows-1252"), int(CsvText::Encoding::Windows1252));
    cboDelimiter = new QComboBox(this);
    cboDelimiter->setObjectName(QStringLiteral("cboDelimiter"));
    cboDelimiter->addItem(QStringLiteral("Detect"));
    for (const QChar d : CsvText::delimiters())
        cboDelimiter->addItem(CsvText::delimiterName(d), int(d.unicode()));
    cboDecimal = new QComboBox(this);
    cboDecimal->setObjectName(QStringLiteral("cboDecimal"));
    cboDecimal->addItem(QStringLiteral("Detect"));
    cboDecimal->addItem(QStringLiteral(". (1,234.56)"), int(u'.'));
    cboDecimal->addItem(QStringLiteral(", (1.234,56)"), int(u','));
    cboDateOrder = new QComboBox(this);
    cboDateOrder->setObjectName(QStringLiteral("cboDateOrder"));
    cboDateOrder->addItem(QStringLiteral("Detect"));
    for (DateOrder o : {DateOrder::Dmy, DateOrder::Mdy, DateOrder::Ymd})
        cboDateOrder->addItem(DateOrders::describe(o), int(o));
    chkNegate = new QCheckBox(QStringLiteral("Amounts are the other way round (card statement: "
                                             "a positive amount is a charge)"),
                              this);
    chkNegate->setObjectName(QStringLiteral("chkNegate"));

    auto* settings = new QFormLayout;
    settings->addRow(QStringLiteral("Encoding:"), cboEncoding);
    settings->addRow(QStringLiteral("Delimiter:"), cboDelimiter);
    settings->addRow(QStringLiteral("Decimal separator:"), cboDecimal);
    settings->addRow(QStringLiteral("Dates:"), cboDateOrder);

    gridColumns = new QTableWidget(this);
    gridColumns->setObjectName(QStringLiteral("gridColumns"));
    gridColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridColumns->verticalHeader()->hide();
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);

    cboMaps = new QComboBox(this);
    cboMaps->setObjectName(QStringLiteral("cboMaps"));
    btnSaveMap = new QPushButton(QStringLiteral("&Save Map..."), this);
    btnSaveMap->setObjectName(QStringLiteral("btnSaveMap"));
    btnRenameMap = new QPushButton(QStringLiteral("&Rename..."), this);
    btnRenameMap->setObjectName(QStringLiteral("btnRenameMap"));
    btnDeleteMap = new QPushButton(QStringLiteral("&Delete"), this);
    btnDeleteMap->setObjectName(QStringLiteral("btnDeleteMap"));
    auto* maps = new QHBoxLayout;
    maps->addWidget(new QLabel(QStringLiteral("Saved maps:"), this));
    maps->addWidget(cboMaps, 1);
    for (QPushButton* b : {btnSaveMap, btnRenameMap, btnDeleteMap})
        maps->addWidget(b);

    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Choose what each column of \"%1\" holds.").arg(fileName_), this));
    layout->addLayout(settings);
    layout->addWidget(chkNegate);
    layout->addWidget(gridColumns, 1);
    layout->addWidget(lblProblem);
    layout->addLayout(maps);
    layout->addLayout(buttons);

    // Encoding and delimiter decide how the bytes split into columns, so they need a new layout.
    // The decimal separator, date order and sign only change how the split cells are read, so a
    // new preview is enough.
    for (QComboBox* box : {cboEncoding, cboDelimiter})
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmCsvMap::settingsChanged);
    for (QComboBox* box : {cboDecimal, cboDateOrder})
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmCsvMap::rolesChanged);
    connect(chkNegate, &QCheckBox::toggled, this, &TfrmCsvMap::rolesChanged);
    // The activated signal comes from the user's choice alone, so fillMaps can refill the box
    // without loading a map over the one on the page.
    connect(cboMaps, &QComboBox::activated, this, &TfrmCsvMap::cboMapsActivated);
    connect(btnSaveMap, &QPushButton::clicked, this, &TfrmCsvMap::btnSaveMapClick);
    connect(btnRenameMap, &QPushButton::clicked, this, &TfrmCsvMap::btnRenameMapClick);
    connect(btnDeleteMap, &QPushButton::clicked, this, &TfrmCsvMap::btnDeleteMapClick);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(760, 480);
    fillMaps(QString());
    // With no map to start from, the default one sets the four boxes to "Detect" and leaves the
    // columns ignored.
    showMap(start.value_or(CsvColumnMap{}));
}

QComboBox* TfrmCsvMap::roleBox(int column) const {
    // Gives null for a column without a chooser, which map() reads as Ignore.
    return qobject_cast<QComboBox*>(gridColumns->cellWidget(0, column));
}

// Built afresh from the widgets on each call. "Detect" turns into Encoding::Auto for the encoding
// and leaves the delimiter, decimal separator and date order at their unset defaults.
CsvColumnMap TfrmCsvMap::map() const {
    CsvColumnMap m;
    for (int c = 0; c < gridColumns->columnCount(); ++c)
        m.roles << (roleBox(c) ? Role(roleBox(c)->currentData().toInt()) : Role::Ignore);
    m.negate = chkNegate->isChecked();
    m.encoding = CsvText::Encoding(choice<int>(cboEncoding).value_or(int(CsvText::Encoding::Auto)));
    if (const auto d = choice<int>(cboDelimiter))
        m.delimiter = QChar(char16_t(*d));
    if (const auto d = choice<int>(cboDecimal))
        m.decimal = QChar(char16_t(*d));
    if (const auto o = choice<int>(cboDateOrder))
        m.dateOrder = DateOrder(*o);
    return m;
}

void TfrmCsvMap::showMap(const CsvColumnMap& m) {
    // Held while the settings change, since each box would otherwise trigger a new layout or
    // preview from a half-set map.
    filling_ = true;
    setChoice<int>(cboEncoding, m.encoding == CsvText::Encoding::Auto
                                    ? std::nullopt
                                    : std::optional<int>(int(m.encoding)));
    setChoice<int>(cboDelimiter, m.delimiter.isNull() ? std::nullopt
                                                      : std::optional<int>(m.delimiter.unicode()));
    setChoice<int>(cboDecimal,
                   m.decimal.isNull() ? std::nullopt : std::optional<int>(m.decimal.unicode()));
    setChoice<int>(cboDateOrder,
                   m.dateOrder ? std::optional<int>(int(*m.dateOrder)) : std::nullopt);
    chkNegate->setChecked(m.negate);
    filling_ = false;
    // The layout reads encoding and delimiter back from the boxes, so it comes after they are set,
    // and before fillGrid, which takes its columns from the new header. The roles are passed from
    // m because the grid still shows the old ones.
    relayout();
    fillGrid(m.roles);
}

void TfrmCsvMap::relayout() {
    const CsvColumnMap m = map();
    // Works from the bytes kept since the constructor, so the file is not read again when a
    // setting changes.
    layout_ = CsvLayout::of(bytes_, fileName_, m.encoding, m.delimiter);
}

void TfrmCsvMap::settingsChanged() {
    if (filling_)
        return;
    // Taken before fillGrid replaces the choosers that hold them. Roles carry over by position:
    // going from three columns to five keeps the first three and ignores the two new ones, and
    // going from five to three drops the last two.
    QList<Role> roles = map().roles;
    relayout();
    fillGrid(roles);
}

// Builds one role chooser per header column in row 0. A column beyond the end of the given roles
// starts as Ignore.
void TfrmCsvMap::fillGrid(const QList<Role>& roles) {
    filling_ = true;
    gridColumns->clear();
    gridColumns->setColumnCount(int(layout_.header.size()));
    gridColumns->setRowCount(1 + PreviewRows);
    gridColumns->setHorizontalHeaderLabels(layout_.header);
    for (int c = 0; c < layout_.header.size(); ++c) {
        auto* box = new QComboBox(gridColumns);
        box->setObjectName(QStringLiteral("cboRole%1").arg(c));
        for (Role r : CsvColumnMap::allRoles())
            box->addItem(CsvColumnMap::roleTitle(r), int(r));
        // Set before the connection below, so that the starting choice does not count as a change
        // by the user.
        box->setCurrentIndex(box->findData(int(roles.value(c, Role::Ignore))));
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmCsvMap::rolesChanged);
        gridColumns->setCellWidget(0, c, box);
    }
    filling_ = false;
    // Drawn once, when all the choosers exist, because map() reads every one of them.
    showPreview();
}

void TfrmCsvMap::rolesChanged() {
    if (!filling_)
        showPreview();
}

// Reads the first rows under the current map and decides whether it may be used: OK and Save Map
// are open only when neither the layout nor the map reports a problem.
void TfrmCsvMap::showPreview() {
    const CsvColumnMap m = map();
    // A file that did not split is reported first, since the map's own problems mean little
    // without columns.
    const QString problem = layout_.ok() ? m.problem() : layout_.error;
    lblProblem->setText(problem);
    btnOk->setEnabled(problem.isEmpty());
    btnSaveMap->setEnabled(problem.isEmpty());
    const QList<QList<CsvReader::PreviewCell>> rows =
        CsvReader::preview(layout_, m, ui_.regional, PreviewRows);
    for (int r = 0; r < PreviewRows; ++r)
        for (int c = 0; c < gridColumns->columnCount(); ++c) {
            // value() gives an empty cell where the file has fewer rows or a row has fewer fields,
            // so text from an earlier preview is overwritten with blanks.
            const CsvReader::PreviewCell cell = rows.value(r).value(c);
            auto* item = new QTableWidgetItem(cell.text);
            // Being left out goes before being unreadable: such a cell is greyed with its reason
            // and not shown in red.
            if (!cell.leftOut.isEmpty()) {
                item->setForeground(gridColumns->palette().brush(QPalette::Disabled,
                                                                 QPalette::Text));
                item->setToolTip(cell.leftOut);
            } else if (!cell.problem.isEmpty()) {
                item->setForeground(QBrush(Qt::red));
                item->setToolTip(cell.problem);
            }
            // Row 0 holds the choosers, so preview row r goes to r + 1. The grid owns the item and
            // deletes the one it replaces.
            gridColumns->setItem(r + 1, c, item);
        }
}

void TfrmCsvMap::fillMaps(const QString& current) {
    cboMaps->clear();
    for (const SavedCsvMap& m : CsvMapStore(db_).list())
        cboMaps->addItem(m.name);
    // Adding the first item to an empty box selects it, so "none chosen" has to be set explicitly.
    // A name that is not found gives -1 as well.
    cboMaps->setCurrentIndex(current.isEmpty() ? -1 : cboMaps->findText(current));
    // These depend on there being saved maps, not on one being chosen, so both handlers still
    // check for an empty name.
    btnRenameMap->setEnabled(cboMaps->count() > 0);
    btnDeleteMap->setEnabled(cboMaps->count() > 0);
}

void TfrmCsvMap::cboMapsActivated(int index) {
    // A name that is no longer in the store leaves the page as it is.
    if (const auto saved = CsvMapStore(db_).find(cboMaps->itemText(index)))
        showMap(saved->map);
}

// Saves the map as the page shows it, together with the file's header. The name offered is that of
// the map chosen in the box, if there is one.
void TfrmCsvMap::btnSaveMapClick() {
    const std::optional<QString> name =
        ui_.prompts.input(QStringLiteral("Save Map"), QStringLiteral("Name of the bank's map:"),
                          cboMaps->currentText());
    // Cancel gives no name and a blank entry gives an empty one; both leave the store untouched.
    if (!name || name->trimmed().isEmpty())
        return;
    CsvMapStore(db_).save(name->trimmed(), layout_.header, map());
    fillMaps(name->trimmed());
}

void TfrmCsvMap::btnRenameMapClick() {
    const QString old = cboMaps->currentText();
    if (old.isEmpty())
        return;
    const std::optional<QString> name =
        ui_.prompts.input(QStringLiteral("Rename Map"), QStringLiteral("New name:"), old);
    if (!name || name->trimmed().isEmpty())
        return;
    // A refused rename keeps the old name and the current choice in the box.
    if (!CsvMapStore(db_).rename(old, name->trimmed())) {
        ui_.prompts.error(QStringLiteral("A map named \"%1\" exists already.").arg(name->trimmed()));
        return;
    }
    fillMaps(name->trimmed());
}

void TfrmCsvMap::btnDeleteMapClick() {
    const QString name = cboMaps->currentText();
    // The name is tested first, so no question appears when no map is chosen.
    if (name.isEmpty() ||
        !ui_.prompts.confirm(QStringLiteral("Delete the map \"%1\"?").arg(name),
                             QStringLiteral("Column Map")))
        return;
    CsvMapStore(db_).remove(name);
    // Only the saved copy is gone: the settings and roles on the page stay, and no saved map is
    // chosen.
    fillMaps(QString());
}
