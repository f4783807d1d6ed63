/*
 * Shows one user's payee rules in a read-only grid and edits them through the fields below it.
 * Selecting a row copies its rule into the fields; Add and Change read the fields back through
 * enteredRule(), write to PayeeRuleStore and then call reload(). Delete goes by the selected row
 * and reloads too. The grid and rules_ share their row numbers, so a grid row is used directly as
 * an index into rules_, and both must be refreshed together after each write.
 */
#include "transfer/ui/TfrmPayeeRules.h"

#include "engine/EngineError.h"
#include "platform/ui/UiContext.h"
#include "transactions/PayTypeList.h"
#include "transfer/PayeeRuleStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmPayeeRules::TfrmPayeeRules(UiContext& ui, const Database& db, const QString& userId,
                               QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), userId_(userId) {
    setObjectName(QStringLiteral("TfrmPayeeRules"));
    setWindowTitle(QStringLiteral("Payee Rules"));

    gridRules = new QTableWidget(0, 5, this);
    gridRules->setObjectName(QStringLiteral("gridRules"));
    gridRules->setHorizontalHeaderLabels({QStringLiteral("Match"), QStringLiteral("Bank's Text"),
                                          QStringLiteral("Payee"), QStringLiteral("Memo"),
                                          QStringLiteral("Pay Type")});
    gridRules->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridRules->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are display copies of rules_; an edit made in the grid would reach neither rules_ nor
    // the store.
    gridRules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridRules->verticalHeader()->hide();
    gridRules->horizontalHeader()->setStretchLastSection(true);

    cboMatch = new QComboBox(this);
    cboMatch->setObjectName(QStringLiteral("cboMatch"));
    // The enum value travels as item data: enteredRule() casts it back and the selection handler
    // finds the entry by it, so neither depends on the order or wording of the entries.
    for (auto m : {PayeeRule::Match::Contains, PayeeRule::Match::StartsWith,
                   PayeeRule::Match::Pattern})
        cboMatch->addItem(PayeeRule::matchName(m), int(m));
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setToolTip(QStringLiteral("The bank's text to look for, letter case ignored; a "
                                       "pattern takes * for any text and ? for one character"));
    edtPayee = new QLineEdit(this);
    edtPayee->setObjectName(QStringLiteral("edtPayee"));
    edtMemo = new QLineEdit(this);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    cboPayType = new QComboBox(this);
    cboPayType->setObjectName(QStringLiteral("cboPayType"));
    // The blank entry must stay first: it stands for no pay type, and index 0 is the fallback when
    // a rule's pay type is not in the list.
    cboPayType->addItem(QString());
    for (const PayType& p : PayTypeList(db).all())
        cboPayType->addItem(p.name);

    auto* form = new QFormLayout;
    auto* match = new QHBoxLayout;
    match->addWidget(cboMatch);
    match->addWidget(edtText, 1);
    form->addRow(QStringLiteral("When the bank's text"), match);
    form->addRow(QStringLiteral("Payee:"), edtPayee);
    form->addRow(QStringLiteral("Memo:"), edtMemo);
    form->addRow(QStringLiteral("Pay type:"), cboPayType);

    btnAdd = new QPushButton(QStringLiteral("&Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnChange = new QPushButton(QStringLiteral("C&hange"), this);
    btnChange->setObjectName(QStringLiteral("btnChange"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnChange, btnDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridRules, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(gridRules, &QTableWidget::itemSelectionChanged, this,
            &TfrmPayeeRules::gridRulesSelectionChanged);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmPayeeRules::btnAddClick);
    connect(btnChange, &QPushButton::clicked, this, &TfrmPayeeRules::btnChangeClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmPayeeRules::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    resize(640, 420);
    // Comes last because reload() ends in the selection handler, which needs the buttons and
    // fields to exist.
    reload();
}

void TfrmPayeeRules::reload() {
    rules_ = PayeeRuleStore(db_).list(userId_);
    gridRules->setRowCount(int(rules_.size()));
    for (int r = 0; r < rules_.size(); ++r) {
        const PayeeRule& rule = rules_[r];
        const QStringList cells{PayeeRule::matchName(rule.match), rule.text, rule.payee, rule.memo,
                                rule.payType};
        for (int c = 0; c < cells.size(); ++c)
            gridRules->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Called directly because refilling cells need not signal a selection change, though the
    // selected row may now hold another rule. With rules A, B, C and B deleted at row 1, row 1
    // becomes C and the fields must follow.
    gridRulesSelectionChanged();
}

// Whole rows are selected one at a time, so the selected cells share a row and the first one is
// enough; -1 means no selection.
int TfrmPayeeRules::selectedRow() const {
    const QList<QTableWidgetItem*> items = gridRules->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

void TfrmPayeeRules::gridRulesSelectionChanged() {
    const int row = selectedRow();
    btnChange->setEnabled(row >= 0);
    btnDelete->setEnabled(row >= 0);
    // Without a selection the fields keep their contents, so text already typed can still be added
    // as a new rule.
    if (row < 0)
        return;
    const PayeeRule& rule = rules_[row];
    cboMatch->setCurrentIndex(cboMatch->findData(int(rule.match)));
    edtText->setText(rule.text);
    edtPayee->setText(rule.payee);
    edtMemo->setText(rule.memo);
    // findText gives -1 for a name that is not in the list; max turns that into 0, the blank
    // entry.
    cboPayType->setCurrentIndex(std::max(0, cboPayType->findText(rule.payType)));
}

std::optional<PayeeRule> TfrmPayeeRules::enteredRule() {
    PayeeRule rule;
    rule.match = PayeeRule::Match(cboMatch->currentData().toInt());
    rule.text = edtText->text();
    rule.payee = edtPayee->text().trimmed();
    rule.memo = edtMemo->text();
    rule.payType = cboPayType->currentText();
    // The text is trimmed only for this test and stored as typed, so " ATM " keeps its spaces
    // while a text of spaces alone is refused. The payee was already trimmed above.
    if (rule.text.trimmed().isEmpty() || rule.payee.isEmpty()) {
        ui_.prompts.error(QStringLiteral("A payee rule needs a text to look for and a payee."));
        return std::nullopt;
    }
    return rule;
}

void TfrmPayeeRules::btnAddClick() {
    const std::optional<PayeeRule> rule = enteredRule();
    if (!rule)
        return;
    PayeeRuleStore(db_).add(userId_, *rule);
    reload();
}

void TfrmPayeeRules::btnChangeClick() {
    const int row = selectedRow();
    std::optional<PayeeRule> rule = enteredRule();
    if (row < 0 || !rule)
        return;
    // The fields carry no id, so it is taken from the selected rule before reload() replaces
    // rules_.
    rule->id = rules_[row].id;
    PayeeRuleStore(db_).update(userId_, *rule);
    reload();
}

void TfrmPayeeRules::btnDeleteClick() {
    const int row = selectedRow();
    // The row test must come first: it short-circuits, so rules_ is never indexed with -1 to build
    // the question.
    if (row < 0 ||
        !ui_.prompts.confirm(QStringLiteral("Delete the rule %1?").arg(rules_[row].describe()),
                             QStringLiteral("Payee Rules")))
        return;
    PayeeRuleStore(db_).remove(userId_, rules_[row].id);
    reload();
}
