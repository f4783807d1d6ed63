/*
 * Lets the user type one criterion per register field and turns the whole form into filter
 * conditions. A table in the constructor creates one row of boxes per field, and rows_ keeps them
 * at the index given by the field's enum value. showEntries() writes stored entries into the boxes
 * and entries() reads them back, so the two must treat each box alike. OK passes entries() to
 * RegisterFilter::build() and closes the dialog only when that succeeds; conditions() is meant to
 * be read after that.
 */
#include "app/ui/TfrmFilter.h"

#include "platform/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using RegisterFilter::Field;
using RegisterFilter::Kind;

namespace {

// Fields are numbered from 0 without gaps up to FieldCount, and the same number serves as index
// into rows_. The cast does no range check, so callers must stay within those bounds.
Field fieldAt(int i) {
    return static_cast<Field>(i);
}

// The user's short date format as a hint: "m/d/yyyy" with the separator.
QString datePattern(const Regional& regional) {
    QString p = regional.shortDateFormat;
    // With "." as separator, "m/d/yyyy" becomes "m.d.yyyy".
    p.replace(u'/', regional.dateSeparator);
    return p;
}

} // namespace

TfrmFilter::TfrmFilter(const RegisterFilter::Entries& entries, const Regional& regional, Prompts& prompts,
                       QWidget* parent)
    : QDialog(parent), regional_(regional), prompts_(prompts) {
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("Filter Register"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Value"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 0, 3);
    // Grid row 0 holds the headings, so field i goes into grid row i + 1 but into rows_[i].
    for (int i = 0; i < RegisterFilter::FieldCount; ++i) {
        const Field f = fieldAt(i);
        const QString name = RegisterFilter::fieldName(f);
        Row& row = rows_[static_cast<size_t>(i)];
        auto* label = new QLabel(RegisterFilter::fieldLabel(f), this);
        grid->addWidget(label, i + 1, 0);
        QWidget* box = nullptr;
        // Each row gets either a combo box or a line edit, never both, and the other pointer stays
        // null. The later methods decide by that pointer and do not ask for the kind again. The
        // blank first item of the combo box means no choice, and showEntries() relies on it being
        // at index 0.
        if (RegisterFilter::kindOf(f) == Kind::Boolean) {
            row.choice = new QComboBox(this);
            row.choice->setObjectName(u"cbo" + name);
            row.choice->addItems({QString(), QStringLiteral("True"), QStringLiteral("False")});
            box = row.choice;
        } else {
            row.value = new QLineEdit(this);
            row.value->setObjectName(u"edt" + name);
            row.value->setMinimumWidth(180);
            box = row.value;
        }
        label->setBuddy(box);
        grid->addWidget(box, i + 1, 1);
        // Fields without a range keep null from and to pointers, which is why the code reading and
        // filling the rows tests them first.
        if (RegisterFilter::hasRange(f)) {
            row.from = new QLineEdit(this);
            row.from->setObjectName(u"edt" + name + u"From");
            row.to = new QLineEdit(this);
            row.to->setObjectName(u"edt" + name + u"To");
            grid->addWidget(row.from, i + 1, 2);
            grid->addWidget(row.to, i + 1, 3);
        }
        if (RegisterFilter::kindOf(f) == Kind::Date) {
            const QString hint = datePattern(regional_);
            // All three boxes are used without a null test, so a field of kind Date must also be
            // one for which hasRange() is true.
            for (QLineEdit* e : {row.value, row.from, row.to})
                e->setPlaceholderText(hint);
        }
    }

    // The three buttons share matchBox as parent, which makes Qt keep at most one of them checked.
    auto* matchBox = new QGroupBox(QStringLiteral("Text Match"), this);
    rbStart_ = new QRadioButton(QStringLiteral("Start of Field"), matchBox);
    rbStart_->setObjectName(QStringLiteral("rbStart"));
    rbExact_ = new QRadioButton(QStringLiteral("Exact Match"), matchBox);
    rbExact_->setObjectName(QStringLiteral("rbExact"));
    rbAnywhere_ = new QRadioButton(QStringLiteral("Anywhere in Field"), matchBox);
    rbAnywhere_->setObjectName(QStringLiteral("rbAnywhere"));
    auto* matchLayout = new QHBoxLayout(matchBox);
    matchLayout->addWidget(rbStart_);
    matchLayout->addWidget(rbExact_);
    matchLayout->addWidget(rbAnywhere_);

    auto* help = new QLabel(
        QStringLiteral("Join values with \"or\" and \"and\"; \"null\" stands for an empty "
                       "value and \"%\" for any text."),
        this);
    help->setWordWrap(true);

    btnClearAll_ = new QPushButton(QStringLiteral("C&lear All"), this);
    btnClearAll_->setObjectName(QStringLiteral("btnClearAll"));
    btnOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    connect(btnClearAll_, &QPushButton::clicked, this, &TfrmFilter::btnClearAllClick);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmFilter::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClearAll_);
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);

    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(matchBox);
    all->addWidget(help);
    all->addSpacing(6);
    all->addLayout(buttons);

    // This needs all rows and radio buttons to exist, so it comes after they are built.
    showEntries(entries);
    adjustSize();
    setFixedSize(sizeHint());
    if (parent)
        move(parent->geometry().center() - rect().center());
}

// Gives whichever input the row has. The cast brings both branches to a common type, as the two
// widget classes are unrelated to each other.
QWidget* TfrmFilter::valueBox(Field field) const {
    const Row& row = rows_[static_cast<size_t>(field)];
    return row.choice ? static_cast<QWidget*>(row.choice) : row.value;
}

QLineEdit* TfrmFilter::fromBox(Field field) const {
    return rows_[static_cast<size_t>(field)].from;
}
QLineEdit* TfrmFilter::toBox(Field field) const {
    return rows_[static_cast<size_t>(field)].to;
}

// Blanks every row first and then fills those that have a criterion. The list holds no entry for
// an unused field, so without the first pass old text would remain in such rows.
void TfrmFilter::showEntries(const RegisterFilter::Entries& entries) {
    for (Row& row : rows_) {
        if (row.value)
            row.value->clear();
        if (row.choice)
            row.choice->setCurrentIndex(0);
        if (row.from)
            row.from->clear();
        if (row.to)
            row.to->clear();
    }
    for (const RegisterFilter::Criterion& c : entries.criteria) {
        Row& row = rows_[static_cast<size_t>(c.field)];
        if (row.value)
            row.value->setText(c.value);
        if (row.choice) {
            // MatchFixedString ignores case, so "true" selects "True". A text that is not in the
            // list gives -1 and falls back to the blank item.
            const int i = row.choice->findText(c.value, Qt::MatchFixedString);
            row.choice->setCurrentIndex(i >= 0 ? i : 0);
        }
        if (row.from)
            row.from->setText(c.from);
        if (row.to)
            row.to->setText(c.to);
    }
    switch (entries.match) {
    case RegisterFilter::Match::Exact:
        rbExact_->setChecked(true);
        break;
    case RegisterFilter::Match::Anywhere:
        rbAnywhere_->setChecked(true);
        break;
    case RegisterFilter::Match::Start:
        rbStart_->setChecked(true);
        break;
    }
}

// Collects the form as it stands, without checking whether the texts can be read; that is left to
// RegisterFilter::build(). Texts are taken as typed, with no trimming here.
RegisterFilter::Entries TfrmFilter::entries() const {
    RegisterFilter::Entries entries;
    for (int i = 0; i < RegisterFilter::FieldCount; ++i) {
        const Row& row = rows_[static_cast<size_t>(i)];
        RegisterFilter::Criterion c;
        c.field = fieldAt(i);
        c.value = row.choice ? row.choice->currentText() : row.value->text();
        if (row.from)
            c.from = row.from->text();
        if (row.to)
            c.to = row.to->text();
        // Empty criteria are dropped, so positions in the list do not match field numbers. Use
        // c.field to find the row.
        if (!c.isEmpty())
            entries.criteria.append(c);
    }
    // Start is also the result when no button is checked.
    entries.match = rbExact_->isChecked()      ? RegisterFilter::Match::Exact
                 : rbAnywhere_->isChecked() ? RegisterFilter::Match::Anywhere
                                            : RegisterFilter::Match::Start;
    return entries;
}

// Only the boxes change. The dialog stays open and conditions_ keeps its value until OK succeeds,
// so Cancel after clearing applies nothing.
void TfrmFilter::btnClearAllClick() {
    RegisterFilter::Entries empty;
    showEntries(empty);
}

void TfrmFilter::btnOkClick() {
    const RegisterFilter::Result result = RegisterFilter::build(entries(), regional_);
    if (!result.ok()) {
        prompts_.message(result.error, Prompts::Icon::Warning);
        // Not every error belongs to one field; when one does, the focus goes to its value box,
        // even if the unreadable text is in From or To.
        if (result.errorField)
            valueBox(*result.errorField)->setFocus();
        return;
    }
    // Stored before accept(), so that whatever reacts to the dialog being accepted already finds
    // the new conditions.
    conditions_ = result.conditions;
    accept();
}
