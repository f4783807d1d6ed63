/*
 * Runs the reconcile window: a table model shows the candidates, and the dialog compares their
 * cleared balance with the statement balance typed in. Model and dialog share one Reconciliation,
 * which holds the ticks. A tick goes from the view through the model into the reconciliation, and
 * the model's callback then has the totals recomputed. The constructor builds and connects the
 * widgets; openQuery() has to follow, to fill the date and load the list. Finish checks date and
 * balance before it clears the ticked rows, and stores the statement's date and balance only after
 * that.
 */
#include "reconcile/ui/TfrmReconcile.h"

#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/UiContext.h"
#include "reconcile/StatementMemory.h"
#include "users/ui/DateBox.h"

#include <QAbstractTableModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The settings section of the window's placement. Constructor and done() both use it, so that a
// saved placement is found again.
const QString kPlacement = QStringLiteral("Reconcile");

} // namespace

// The candidates with their tick boxes in the first column; the ticks live in
// the reconciliation itself.
class ReconcileModel : public QAbstractTableModel {
public:
    // The order is shared with the titles in headerData() and the widths in the dialog's
    // constructor: a column added here needs an entry at the same position in both. ColumnCount
    // stays last, as it is the number of columns.
    enum Column { Tick, Date, PayType, CheckNo, Payee, Memo, Payment, Deposit, ColumnCount };

    ReconcileModel(Reconciliation& rec, const Regional& regional, QObject* parent)
        : QAbstractTableModel(parent), rec_(rec), regional_(regional) {}

    // Called after each change of ticks, once for a whole "Tick All". reset() does not call it, so
    // reload() updates the totals itself.
    std::function<void()> onTicked;

    // Makes the view read all rows anew. It is needed after each load of the reconciliation, since
    // the number of rows may have changed and dataChanged covers only existing rows.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // A row outside the list is ignored. The tick is stored before the signals, because view and
    // totals read it back from the reconciliation.
    void setTicked(int row, bool ticked) {
        if (row < 0 || row >= rowCount())
            return;
        rec_.setTicked(static_cast<size_t>(row), ticked);
        emit dataChanged(index(row, Tick), index(row, Tick), {Qt::CheckStateRole});
        if (onTicked)
            onTicked();
    }
    // With an empty list there is no last row to name in dataChanged (it would be row -1), so that
    // signal is skipped; the callback still runs.
    void setAllTicked(bool ticked) {
        rec_.setAllTicked(ticked);
        if (rowCount() > 0)
            emit dataChanged(index(0, Tick), index(rowCount() - 1, Tick), {Qt::CheckStateRole});
        if (onTicked)
            onTicked();
    }

    // A valid parent means the view asks for children of a cell. A flat table has none, hence 0
    // here and in columnCount().
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rec_.items().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        static const char* const titles[] = {"",      "Date", "Pay Type", "Chk #",
                                             "Payee", "Memo", "Payment",  "Deposit"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return QString::fromLatin1(titles[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // The flag lets the delegate toggle the box through setData(). The grid's NoEditTriggers
        // does not prevent that, as it only keeps text editors from opening.
        if (index.column() == Tick)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const ReconcileItem& item = rec_.items()[static_cast<size_t>(index.row())];
        if (role == Qt::CheckStateRole && index.column() == Tick)
            return item.ticked ? Qt::Checked : Qt::Unchecked;
        // Alignment has to be answered before the display role filter below, which returns nothing
        // for all remaining roles.
        if (role == Qt::TextAlignmentRole &&
            (index.column() == Payment || index.column() == Deposit || index.column() == CheckNo))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case Date:
            return RegionalText::formatDate(item.transDate, regional_);
        case PayType:
            return item.payType;
        case CheckNo:
            return item.checkNo ? QString::number(*item.checkNo) : QString();
        case Payee:
            return item.payee;
        case Memo:
            return item.memo;
        // The amount shows in just one of the two money columns, chosen by the expense flag: an
        // expense of 25.00 fills Payment and leaves Deposit empty, a deposit the other way round.
        case Payment:
            return item.expense ? RegionalText::formatCurrency(item.amount, regional_) : QString();
        case Deposit:
            return item.expense ? QString() : RegionalText::formatCurrency(item.amount, regional_);
        default:
            return {};
        }
    }
    // Receives the clicks on a tick box. Any other role or column is refused, which keeps the rest
    // of the table read only.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || index.column() != Tick)
            return false;
        setTicked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

private:
    // No rows are copied: rowCount() and data() read the reconciliation at each call, so loading
    // it again without reset() would leave the view with stale rows.
    Reconciliation& rec_;
    const Regional& regional_;
};

// The file identifier is moved into fileId_, so rec_ has to be built from the member and not from
// the emptied parameter. This relies on fileId_ being declared before rec_.
TfrmReconcile::TfrmReconcile(UiContext& ui, const Database& db, QString fileId, QWidget* parent)
    : QDialog(parent), ui_(ui), fileId_(std::move(fileId)), rec_(db, fileId_) {
    setWindowTitle(QStringLiteral("Reconcile"));
    resize(720, 480);

    edtStatementDate = new DateBox(ui_.regional, this);
    edtStatementDate->setObjectName(QStringLiteral("edtStatementDate"));
    edtStatementBalance = new QLineEdit(this);
    edtStatementBalance->setObjectName(QStringLiteral("edtStatementBalance"));
    lblLastStatement = new QLabel(this);
    lblLastStatement->setObjectName(QStringLiteral("lblLastStatement"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Statement &Date"), edtStatementDate);
    form->addRow(QStringLiteral("Statement &Balance"), edtStatementBalance);
    form->addRow(QString(), lblLastStatement);

    model_ = new ReconcileModel(rec_, ui_.regional, this);
    model_->onTicked = [this] { updateTotals(); };
    gridReconcile = new QTableView(this);
    gridReconcile->setObjectName(QStringLiteral("gridReconcile"));
    gridReconcile->setModel(model_);
    gridReconcile->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridReconcile->setSelectionMode(QAbstractItemView::SingleSelection);
    gridReconcile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridReconcile->setAlternatingRowColors(true);
    gridReconcile->verticalHeader()->hide();
    gridReconcile->setWordWrap(false);
    gridReconcile->verticalHeader()->setDefaultSectionSize(gridReconcile->fontMetrics().height() +
                                                           6);
    // Widths in characters, in the order of ReconcileModel::Column. Payee's 20 gives way to the
    // stretch mode set below, which hands that column the remaining space.
    const int widths[] = {3, 12, 12, 6, 20, 16, 12, 12};
    for (int i = 0; i < ReconcileModel::ColumnCount; ++i)
        gridReconcile->setColumnWidth(i,
                                      Appearance::charsToPixels(gridReconcile->font(), widths[i]));
    gridReconcile->horizontalHeader()->setSectionResizeMode(ReconcileModel::Payee,
                                                            QHeaderView::Stretch);
    // A double click anywhere on a row flips its tick, as the space bar does.
    connect(gridReconcile, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The tick column is left to the check box's own mouse handling; flipping here too would
        // interfere with it.
        if (index.column() != ReconcileModel::Tick)
            setTicked(index.row(), !rec_.items()[static_cast<size_t>(index.row())].ticked);
    });

    lblCleared = new QLabel(this);
    lblCleared->setObjectName(QStringLiteral("lblCleared"));
    lblDifference = new QLabel(this);
    lblDifference->setObjectName(QStringLiteral("lblDifference"));
    auto* totals = new QHBoxLayout;
    totals->addWidget(lblCleared);
    totals->addSpacing(24);
    totals->addWidget(lblDifference);
    totals->addStretch();

    btnTickAll = new QPushButton(QStringLiteral("Tick &All"), this);
    btnTickAll->setObjectName(QStringLiteral("btnTickAll"));
    btnUntickAll = new QPushButton(QStringLiteral("&Untick All"), this);
    btnUntickAll->setObjectName(QStringLiteral("btnUntickAll"));
    btnFinish = new QPushButton(QStringLiteral("&Finish"), this);
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    btnFinish->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnTickAll);
    buttons->addWidget(btnUntickAll);
    buttons->addStretch();
    buttons->addWidget(btnFinish);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(gridReconcile, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    connect(btnTickAll, &QPushButton::clicked, this, [this] { model_->setAllTicked(true); });
    connect(btnUntickAll, &QPushButton::clicked, this, [this] { model_->setAllTicked(false); });
    connect(btnFinish, &QPushButton::clicked, this, &TfrmReconcile::btnFinishClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // This also fires when openQuery() fills the box by code, before the list is loaded; the
    // reload() at its end then computes the totals again.
    connect(edtStatementBalance, &QLineEdit::textChanged, this, [this] { updateTotals(); });
    connect(edtStatementDate->edit(), &QLineEdit::editingFinished, this, [this] {
        const auto date = edtStatementDate->date();
        // Loading starts with empty ticks, so merely leaving the date box with the same date must
        // not reload. A date that is not valid keeps the present list until Finish reports it.
        if (date && date->isValid() && *date != rec_.statementDate())
            reload();
    });

    // Without a stored placement the window opens centred over its parent.
    if (ui_.settings.valueExists(kPlacement, QStringLiteral("Left")))
        Appearance::restorePlacement(*this, ui_.settings, kPlacement);
}

TfrmReconcile::~TfrmReconcile() = default;

// Prepares the window for the file: first the label with the last statement, then the boxes, and
// the list at the end, because reload() takes its date from the date box.
void TfrmReconcile::openQuery() {
    const auto last = StatementMemory::read(ui_.settings, fileId_);
    if (last)
        lblLastStatement->setText(
            QStringLiteral("Last statement: %1, ending balance %2")
                .arg(RegionalText::formatDate(last->date, ui_.regional),
                     RegionalText::formatCurrency(last->balance, ui_.regional)));
    else
        lblLastStatement->setText(QStringLiteral("No statement reconciled in this file yet."));
    // A bank file imported since then brings its own ending balance.
    if (const auto offered = StatementMemory::offered(ui_.settings, fileId_)) {
        edtStatementDate->setDate(offered->date);
        // Written with the same regional settings with which statementBalance() parses the text
        // again.
        edtStatementBalance->setText(RegionalText::formatNumber(offered->balance, ui_.regional));
    } else {
        edtStatementDate->setDate(QDate::currentDate());
    }
    reload();
}

// The order matters: the reconciliation is loaded, then the model is reset to show its rows, then
// the totals are taken from it. Without a valid date the list is loaded for today.
void TfrmReconcile::reload() {
    const auto date = edtStatementDate->date();
    rec_.load(date && date->isValid() ? *date : QDate::currentDate());
    model_->reset();
    updateTotals();
}

// Goes through the model and not straight to the reconciliation, so that the box is repainted and
// the totals follow.
void TfrmReconcile::setTicked(int row, bool ticked) {
    model_->setTicked(row, ticked);
}

// Empty when the text cannot be read as an amount; updateTotals() then shows a dash and Finish
// refuses.
std::optional<Money> TfrmReconcile::statementBalance() const {
    return RegionalText::parseAmount(edtStatementBalance->text().trimmed(), ui_.regional);
}

// Depends on both the ticks and the balance box, so it runs after a change of either. The cleared
// balance shows even while the typed balance is unreadable.
void TfrmReconcile::updateTotals() {
    lblCleared->setText(QStringLiteral("Cleared Balance ") +
                        RegionalText::formatCurrency(rec_.clearedBalance(), ui_.regional));
    const auto balance = statementBalance();
    lblDifference->setText(
        QStringLiteral("Difference ") +
        (balance ? RegionalText::formatCurrency(rec_.difference(*balance), ui_.regional)
                 : QStringLiteral("-")));
}

// Each check that fails returns with the window still open and nothing cleared. Date and balance
// are verified before the question, so the difference asked about is computed from the right list
// and a readable amount.
void TfrmReconcile::btnFinishClick() {
    const auto date = edtStatementDate->date();
    if (!date || !date->isValid()) {
        ui_.prompts.error(
            QStringLiteral("'%1' is not a valid date.").arg(edtStatementDate->text()));
        return;
    }
    // With the list loaded for 31 May and 30 June typed, this click only shows the June list; the
    // user ticks there and presses Finish again.
    if (*date != rec_.statementDate()) {
        // Ticks belong to the list of another date: show the right list first.
        reload();
        return;
    }
    const auto balance = statementBalance();
    if (!balance) {
        ui_.prompts.error(
            QStringLiteral("'%1' is not a valid amount.").arg(edtStatementBalance->text()));
        return;
    }
    const Money difference = rec_.difference(*balance);
    // Only an exact zero passes without a question; the user may accept any other difference.
    if (!difference.isZero() &&
        !ui_.prompts.confirm(
            QStringLiteral("The cleared balance differs from the statement balance by %1.\n"
                           "Finish anyway?")
                .arg(RegionalText::formatCurrency(difference, ui_.regional)),
            QStringLiteral("Reconcile")))
        return;
    try {
        // On an EngineError the assignment does not happen, so clearedCount() keeps its value and
        // the window stays open for another try.
        cleared_ = rec_.finish();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
        return;
    }
    // The rows are already cleared at this point. A failure to store the statement is therefore
    // reported but does not keep the window open.
    try {
        StatementMemory::write(ui_.settings, fileId_, {*date, *balance});
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
    accept();
}

// Finish and Cancel both end here, as accept() and reject() call done(), so the placement is saved
// either way. An error in saving it is shown, and the window closes all the same.
void TfrmReconcile::done(int result) {
    try {
        Appearance::savePlacement(*this, ui_.settings, kPlacement);
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
    QDialog::done(result);
}
