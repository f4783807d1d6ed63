/*
 * Lets the user edit one check template held in model_, which the canvas draws and the controls
 * around it change. An edit from the format bar, the band height box or the canvas goes to a model
 * setter, whose result goes to changed(); that redraws only when something did change. Adding
 * elements or bands, deleting a band and loading another template end in refresh(), which redraws
 * without asking. Both finish in showSelection(), which copies the model back into the controls
 * while updating_ mutes their handlers. The format bar has to be built before the canvas, because
 * the canvas takes its first zoom from it.
 */
#include "printing/ui/TReportDesignerForm.h"

#include "platform/ui/AppIcons.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "printing/checks/CheckAlignment.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/numwords/NumWordsError.h"
#include "printing/report/ReportError.h"
#include "printing/ui/TemplateCanvas.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The constructor restores the window's placement from this section and done() saves it there, so
// both have to use the same name.
const QString kDesignerPlacementSection = QStringLiteral("Check Template Editor");
// How far the format controls move left when the element chooser is hidden.
constexpr int kElementChooserWidth = 260;

// The kind travels as the chooser's item data, so entries are found by kind and not by their
// position in the list.
struct KindChoice {
    ReportElement::Kind kind;
    const char* title;
};
// The order here is the order in the chooser, and the first entry is the one chosen at the start.
const KindChoice kKinds[] = {
    {ReportElement::Kind::Text, "Text"},
    {ReportElement::Kind::Field, "Field"},
    {ReportElement::Kind::CalculatedField, "Calculated Field"},
    {ReportElement::Kind::Expression, "Expression"},
    {ReportElement::Kind::Line, "Line"},
    {ReportElement::Kind::Box, "Box"},
};

// The order of the Add Band menu.
const BandKind kBandChoices[] = {BandKind::Title,  BandKind::PageHeader, BandKind::ColumnHeader,
                                 BandKind::Detail, BandKind::Summary,    BandKind::PageFooter};

// Template colours are 0xRRGGBB.
QColor rgbColor(quint32 rgb) {
    // The colour comes from the low 24 bits: 0x2060D0 gives red 32, green 96 and blue 208, fully
    // opaque.
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// One decimal is enough to show the smallest keyboard step, 0.1 mm. The decimal sign is a point in
// every locale: 12.34 gives "12.3".
QString mm(double v) {
    return QString::number(v, 'f', 1);
}

} // namespace

// ui and words are kept as references and used as long as the window lives, words at each painting
// of the canvas, so both have to outlive it.
TReportDesignerForm::TReportDesignerForm(UiContext& ui, bool editDesign, TNumWords& words,
                                         QWidget* parent)
    : QDialog(parent), ui_(ui), words_(words), editDesign_(editDesign) {
    setObjectName(QStringLiteral("TReportDesignerForm"));
    setWindowTitle(QStringLiteral("Check Template Editor"));
    setSizeGripEnabled(true);

    // The order matters: the lines below read edtZoom and place both bars in the layout.
    buildToolBars();
    buildFormatBar();
    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setBackgroundRole(QPalette::Dark);
    canvas_ = new TemplateCanvas(model_, scroll);
    canvas_->setZoom(edtZoom->value());
    // The canvas calls these three without testing whether they are set, so they have to be in
    // place before it is first painted or clicked.
    canvas_->sampleOf = [this](const ReportElement& e) { return sampleOf(e); };
    canvas_->selectionChanged = [this] { showSelection(); };
    canvas_->edited = [this](bool didChange) { changed(didChange); };
    // The canvas does test this one: left unset, the Delete key does nothing to the template, as
    // an ordinary user may not delete elements.
    if (editDesign_)
        canvas_->deleteElement = [this] { btnDeleteElementClick(); };
    // The same object as canvas_, offered to outside code as a plain widget.
    canvas = canvas_;
    scroll->setWidget(canvas_);
    statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    // The dialog has a size grip of its own.
    statusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(mainToolBar);
    layout->addWidget(elementToolBar);
    layout->addWidget(formatBar);
    layout->addWidget(scroll, 1);
    layout->addWidget(statusBar);

    // An ordinary user only moves and restyles what the template has.
    if (!editDesign_) {
        // The band height box goes with elementToolBar, its parent. The hidden controls stay alive
        // and showSelection() goes on filling them, so nothing else needs to ask for editDesign_.
        for (QWidget* w :
             {static_cast<QWidget*>(mainToolBar), static_cast<QWidget*>(elementToolBar),
              static_cast<QWidget*>(lblElement), static_cast<QWidget*>(cboElementKind),
              static_cast<QWidget*>(edtElementText), static_cast<QWidget*>(statusBar)})
            w->hide();
        // Direct children only: the spin boxes and the font chooser contain widgets of their own,
        // which would otherwise be shifted a second time inside their parents. The font chooser
        // goes from x = 264 to 4, the zoom box from 730 to 470.
        for (QWidget* w : formatBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != lblElement && w != cboElementKind && w != edtElementText)
                w->move(w->x() - kElementChooserWidth, w->y());
    }

    // A default size, set first so that a stored placement can replace it.
    resize(900, 680);
    Appearance::restorePlacement(*this, ui_.settings, kDesignerPlacementSection);
    // Brings the controls in line with the model, which has no selection yet: the style buttons
    // start disabled.
    refresh();
    // The arrow keys move the chosen element from the start.
    canvas_->setFocus();
}

TReportDesignerForm::~TReportDesignerForm() = default;

void TReportDesignerForm::buildToolBars() {
    // b refers to the public member itself, so the call both creates the button and sets the
    // member. Without an icon the button shows its text alone.
    auto button = [](QToolBar* bar, QToolButton*& b, const char* name, const QString& text,
                     const QString& hint, const char* icon = nullptr) {
        b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        if (icon) {
            b->setIcon(AppIcons::toolbar(QLatin1String(icon)));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        b->setAutoRaise(true);
        Hint::set(b, hint);
        bar->addWidget(b);
    };
    mainToolBar = new QToolBar(this);
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    button(mainToolBar, btnNewFile, "btnNewFile", QStringLiteral("New"),
           QStringLiteral("New Template|Starts a new, empty check template"), "new");
    button(mainToolBar, btnOpen, "btnOpen", QStringLiteral("Open"),
           QStringLiteral("Open Template File|Opens a check template file (.ctf)"), "open");
    button(mainToolBar, btnSave, "btnSave", QStringLiteral("Save"),
           QStringLiteral("Save Template File|Saves a copy in a check template file (.ctf)"));
    button(mainToolBar, btnSaveAs, "btnSaveAs", QStringLiteral("Save As"),
           QStringLiteral("Save Template File As|Saves a copy in another check template file"));
    mainToolBar->addSeparator();
    button(mainToolBar, btnAddBand, "btnAddBand", QStringLiteral("Band"),
           QStringLiteral("Add Band|Adds a band to the template"), "add");
    // The Band button has no click handler; pressing it opens this menu, and each entry carries
    // its own kind. The kind is captured by value because the loop variable is gone when the entry
    // is triggered.
    auto* bands = new QMenu(btnAddBand);
    for (BandKind kind : kBandChoices)
        connect(bands->addAction(TemplateEditModel::bandName(kind)), &QAction::triggered, this,
                [this, kind] { addBand(int(kind)); });
    btnAddBand->setMenu(bands);
    btnAddBand->setPopupMode(QToolButton::InstantPopup);
    button(mainToolBar, btnDeleteBand, "btnDeleteBand", QStringLiteral("Delete Band"),
           QStringLiteral("Delete Band|Deletes the band of the chosen element"), "delete");
    mainToolBar->addSeparator();
    button(mainToolBar, btnQuery, "btnQuery", QStringLiteral("Query"),
           QStringLiteral("Query|Edits the SQL lines of the \"Data\" query"));

    elementToolBar = new QToolBar(this);
    elementToolBar->setObjectName(QStringLiteral("elementToolBar"));
    button(elementToolBar, btnAddElement, "btnAddElement", QStringLiteral("Add Element"),
           QStringLiteral("Add Element|Adds an element of the chosen kind to the band"), "add");
    button(elementToolBar, btnDeleteElement, "btnDeleteElement", QStringLiteral("Delete Element"),
           QStringLiteral("Delete Element|Deletes the chosen element"), "delete");
    elementToolBar->addSeparator();
    elementToolBar->addWidget(new QLabel(QStringLiteral(" Band height (mm) "), elementToolBar));
    edtBandHeight = new QDoubleSpinBox(elementToolBar);
    edtBandHeight->setObjectName(QStringLiteral("edtBandHeight"));
    // A new spin box stands at 0, so this call already moves it to 1 and emits valueChanged.
    edtBandHeight->setRange(1, 1000);
    edtBandHeight->setDecimals(1);
    edtBandHeight->setSingleStep(1);
    elementToolBar->addWidget(edtBandHeight);

    connect(btnNewFile, &QToolButton::clicked, this, &TReportDesignerForm::btnNewFileClick);
    connect(btnOpen, &QToolButton::clicked, this, &TReportDesignerForm::btnOpenClick);
    connect(btnSave, &QToolButton::clicked, this, &TReportDesignerForm::btnSaveClick);
    connect(btnSaveAs, &QToolButton::clicked, this, &TReportDesignerForm::btnSaveAsClick);
    connect(btnDeleteBand, &QToolButton::clicked, this, &TReportDesignerForm::btnDeleteBandClick);
    connect(btnQuery, &QToolButton::clicked, this, &TReportDesignerForm::btnQueryClick);
    connect(btnAddElement, &QToolButton::clicked, this, &TReportDesignerForm::btnAddElementClick);
    connect(btnDeleteElement, &QToolButton::clicked, this,
            &TReportDesignerForm::btnDeleteElementClick);
    // Connected after setRange() for that reason: the handler reaches currentBand(), which reads
    // canvas_, and the canvas does not exist yet. updating_ keeps values put in by showSelection()
    // from being written back as edits.
    connect(edtBandHeight, &QDoubleSpinBox::valueChanged, this, [this](double h) {
        if (!updating_)
            changed(model_.setBandHeight(currentBand(), h));
    });
}

// The format bar places its controls itself, so that hiding the element
// chooser moves the rest by exactly its width.
void TReportDesignerForm::buildFormatBar() {
    formatBar = new QWidget(this);
    formatBar->setObjectName(QStringLiteral("formatBar"));
    // There is no layout inside to give the bar a height.
    formatBar->setFixedHeight(32);
    lblElement = new QLabel(QStringLiteral("&Element"), formatBar);
    // The chooser part fills the first 260 pixels: label 4 to 52, kind 54 to 146, text 150 to 256.
    // A control added or widened here has to stay within kElementChooserWidth, or hiding the
    // chooser leaves the others in the wrong place.
    lblElement->setGeometry(4, 8, 48, 17);
    cboElementKind = new QComboBox(formatBar);
    cboElementKind->setObjectName(QStringLiteral("cboElementKind"));
    for (const KindChoice& k : kKinds)
        cboElementKind->addItem(QLatin1String(k.title), int(k.kind));
    cboElementKind->setGeometry(54, 4, 92, 24);
    lblElement->setBuddy(cboElementKind);
    edtElementText = new QLineEdit(formatBar);
    edtElementText->setObjectName(QStringLiteral("edtElementText"));
    Hint::set(edtElementText, QStringLiteral("Text or Field|The element's text, or the field or "
                                             "formula it shows"));
    edtElementText->setGeometry(150, 4, 106, 24);

    // The positions below count from here, x = 264, so that the whole group can move left by 260
    // and still keep the 4 pixel margin.
    const int x = kElementChooserWidth + 4;
    cboFontName = new QFontComboBox(formatBar);
    cboFontName->setObjectName(QStringLiteral("cboFontName"));
    cboFontName->setGeometry(x, 4, 160, 24);
    edtFontSize = new QDoubleSpinBox(formatBar);
    edtFontSize->setObjectName(QStringLiteral("edtFontSize"));
    // The box limits what it shows, not what the element holds: an 80 point font appears as 72,
    // but as updating_ is set then, the element keeps 80 until the user changes the size.
    edtFontSize->setRange(4, 72);
    edtFontSize->setDecimals(1);
    edtFontSize->setSingleStep(1);
    Hint::set(edtFontSize, QStringLiteral("Font Size"));
    edtFontSize->setGeometry(x + 164, 4, 56, 24);
    // Each button made here keeps a checked state, which showSelection() sets from the chosen
    // element.
    auto toggle = [this](QToolButton*& b, const char* name, const QString& text,
                         const QString& hint, int at) {
        b = new QToolButton(formatBar);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setCheckable(true);
        b->setAutoRaise(true);
        Hint::set(b, hint);
        b->setGeometry(at, 3, 25, 25);
    };
    toggle(btnBold, "btnBold", QStringLiteral("B"), QStringLiteral("Bold"), x + 226);
    toggle(btnItalic, "btnItalic", QStringLiteral("I"), QStringLiteral("Italic"), x + 252);
    toggle(btnUnderline, "btnUnderline", QStringLiteral("U"), QStringLiteral("Underline"), x + 278);
    // Each caption is drawn in the style it switches on. The font is taken from the button itself,
    // so its family and size stay as they were.
    QFont f = btnBold->font();
    f.setBold(true);
    btnBold->setFont(f);
    f = btnItalic->font();
    f.setItalic(true);
    btnItalic->setFont(f);
    f = btnUnderline->font();
    f.setUnderline(true);
    btnUnderline->setFont(f);
    btnFontColor = new QToolButton(formatBar);
    btnFontColor->setObjectName(QStringLiteral("btnFontColor"));
    btnFontColor->setAutoRaise(true);
    Hint::set(btnFontColor, QStringLiteral("Font Colour"));
    btnFontColor->setGeometry(x + 308, 3, 25, 25);
    // The three alignment buttons form no exclusive group; showSelection() is what leaves just one
    // of them checked.
    toggle(btnAlignLeft, "btnAlignLeft", QStringLiteral("\u2190"), QStringLiteral("Align Left"),
           x + 340);
    toggle(btnAlignCenter, "btnAlignCenter", QStringLiteral("\u2194"), QStringLiteral("Centre"),
           x + 366);
    toggle(btnAlignRight, "btnAlignRight", QStringLiteral("\u2192"), QStringLiteral("Align Right"),
           x + 392);
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom"), formatBar);
    zoomLabel->setGeometry(x + 428, 8, 36, 17);
    edtZoom = new QSpinBox(formatBar);
    edtZoom->setObjectName(QStringLiteral("edtZoom"));
    edtZoom->setRange(25, 400);
    edtZoom->setSingleStep(25);
    edtZoom->setValue(100);
    edtZoom->setSuffix(QStringLiteral(" %"));
    edtZoom->setGeometry(x + 466, 4, 72, 24);

    // Runs on Enter or when the field loses the focus, not at each letter. Without a selection the
    // text stays in the field, where btnAddElementClick() picks it up for the next new element.
    connect(edtElementText, &QLineEdit::editingFinished, this, [this] {
        if (!updating_ && model_.selected())
            changed(model_.setText(edtElementText->text()));
    });
    connect(cboFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (!updating_)
            changed(model_.setFontFamily(font.family()));
    });
    connect(edtFontSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        if (!updating_)
            changed(model_.setFontSize(size));
    });
    // toggled also fires when showSelection() calls setChecked(), so the updating_ test is needed
    // here and in the two handlers below.
    connect(btnBold, &QToolButton::toggled, this, [this](bool on) {
        if (!updating_)
            changed(model_.setBold(on));
    });
    connect(btnItalic, &QToolButton::toggled, this, [this](bool on) {
        if (!updating_)
            changed(model_.setItalic(on));
    });
    connect(btnUnderline, &QToolButton::toggled, this, [this](bool on) {
        if (!updating_)
            changed(model_.setUnderline(on));
    });
    connect(btnFontColor, &QToolButton::clicked, this, &TReportDesignerForm::btnFontColorClick);
    const std::pair<QToolButton*, Qt::Alignment> aligns[] = {{btnAlignLeft, Qt::AlignLeft},
                                                             {btnAlignCenter, Qt::AlignHCenter},
                                                             {btnAlignRight, Qt::AlignRight}};
    // clicked comes from the user and not from setChecked().
    for (const auto& [button, alignment] : aligns)
        connect(button, &QToolButton::clicked, this, [this, a = alignment] {
            if (!updating_)
                changed(model_.setHorizontalAlignment(a));
            // A click on the button already checked unchecks it. If the model then reports no
            // change, changed() returns early, so the buttons are set again from the model here.
            showSelection();
        });
    // Connected last: the range and value set above emit valueChanged while canvas_ is not set
    // yet.
    connect(edtZoom, &QSpinBox::valueChanged, this, [this](int zoom) { canvas_->setZoom(zoom); });
}

// The canvas calls this for the elements it draws, so an exception has to end here and not in the
// middle of painting. An element with the text Amount is then shown as [Amount].
QString TReportDesignerForm::sampleOf(const ReportElement& e) const {
    try {
        return CheckAlignment::sampleText(e, ui_.regional, words_);
    } catch (const NumWordsError&) {
        // Regional settings without amount words: show what the element holds.
        return u'[' + e.text + u']';
    }
}

// For changes to the whole template, where no setter result tells whether anything differs. fit()
// comes along because the page size may be another one.
void TReportDesignerForm::refresh() {
    canvas_->fit();
    showSelection();
}

// Takes the result of a model setter directly. When nothing changed, neither the canvas nor the
// controls are touched.
void TReportDesignerForm::changed(bool didChange) {
    if (!didChange)
        return;
    canvas_->fit();
    showSelection();
}

// The band that Add Element, Delete Band and the height box work on: the selected element's, else
// the one last clicked or added, else the first detail band, else the first band, and -1 for a
// template without bands. With title, detail and summary bands, no selection and lastBand at -1,
// the result is 1.
int TReportDesignerForm::currentBand() const {
    if (const auto sel = model_.selection())
        return sel->band;
    const auto& bands = model_.description().bands;
    // lastBand can outlive its template: 4, kept from one with six bands, is out of range after
    // opening one with three. The test for >= 0 has to come first, as -1 turned into size_t would
    // be a huge number.
    if (canvas_->lastBand >= 0 && size_t(canvas_->lastBand) < bands.size())
        return canvas_->lastBand;
    for (size_t b = 0; b < bands.size(); ++b)
        if (bands[b].kind == BandKind::Detail)
            return int(b);
    return bands.empty() ? -1 : 0;
}

// Puts the chosen element's style into the format bar and its place into the
// status bar.
void TReportDesignerForm::showSelection() {
    // Setting the controls below emits the same signals as the user's edits. Do not return before
    // updating_ is cleared at the end, or the format bar would stop changing the model.
    updating_ = true;
    const ReportElement* e = model_.selected();
    // Lines, boxes and images have no text to style. Without a selection this is false as well.
    const bool text = e && e->kind != ReportElement::Kind::Line &&
                      e->kind != ReportElement::Kind::Box && e->kind != ReportElement::Kind::Image;
    for (QWidget* w : {static_cast<QWidget*>(cboFontName), static_cast<QWidget*>(edtFontSize),
                       static_cast<QWidget*>(btnBold), static_cast<QWidget*>(btnItalic),
                       static_cast<QWidget*>(btnUnderline), static_cast<QWidget*>(btnAlignLeft),
                       static_cast<QWidget*>(btnAlignCenter), static_cast<QWidget*>(btnAlignRight)})
        w->setEnabled(text);
    // The colour applies to lines and boxes too, so any selected element will do.
    btnFontColor->setEnabled(e != nullptr);
    btnDeleteElement->setEnabled(e != nullptr);
    // Usable without a selection, when it holds the text for the next element to add.
    edtElementText->setEnabled(!e || text);
    if (e) {
        cboFontName->setCurrentFont(QFont(e->font.family));
        edtFontSize->setValue(e->font.pointSize);
        btnBold->setChecked(e->font.bold);
        btnItalic->setChecked(e->font.italic);
        btnUnderline->setChecked(e->font.underline);
        // Left stands for whatever is neither centred nor right: an alignment with only
        // Qt::AlignVCenter checks this button.
        btnAlignLeft->setChecked(!(e->alignment & (Qt::AlignHCenter | Qt::AlignRight)));
        btnAlignCenter->setChecked(bool(e->alignment & Qt::AlignHCenter));
        btnAlignRight->setChecked(bool(e->alignment & Qt::AlignRight));
        QPixmap swatch(14, 14);
        swatch.fill(rgbColor(e->color));
        btnFontColor->setIcon(QIcon(swatch));
        edtElementText->setText(e->text);
        // The chooser follows the selected element, so Add Element then offers the same kind and
        // text again.
        for (int i = 0; i < cboElementKind->count(); ++i)
            if (cboElementKind->itemData(i).toInt() == int(e->kind))
                cboElementKind->setCurrentIndex(i);
        // A rectangle with a negative size is turned round for display: x 50 with width -20 reads
        // as x 30, width 20.
        const QRectF r = e->rect.normalized();
        // The six values go into one arg() call. In chained calls an element text containing "%3"
        // would itself be replaced by a later value.
        statusBar->showMessage(
            QStringLiteral("%1 band: %2 at %3, %4 mm, %5 x %6 mm")
                .arg(TemplateEditModel::bandName(
                         model_.description().bands[size_t(model_.selection()->band)].kind),
                     e->kind == ReportElement::Kind::Text || e->text.isEmpty()
                         ? cboElementKind->currentText()
                         : QString(u'[' + e->text + u']'),
                     mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height())));
    } else {
        for (QToolButton* b :
             {btnBold, btnItalic, btnUnderline, btnAlignLeft, btnAlignCenter, btnAlignRight})
            b->setChecked(false);
        // The modified state shows only while nothing is selected; otherwise the element's place
        // takes the line.
        statusBar->showMessage(model_.isModified() ? QStringLiteral("Modified") : QString());
    }
    // The band controls follow currentBand() and so can stay enabled without a selected element.
    const int band = currentBand();
    edtBandHeight->setEnabled(band >= 0);
    btnDeleteBand->setEnabled(band >= 0);
    if (band >= 0)
        edtBandHeight->setValue(model_.description().bands[size_t(band)].height);
    updating_ = false;
}

void TReportDesignerForm::btnNewFileClick() {
    model_.newTemplate();
    // With no file name, the next Save asks for one.
    fileName_.clear();
    refresh();
}

void TReportDesignerForm::btnOpenClick() {
    const QString path =
        ui_.prompts.openFileName(QStringLiteral("Open Check Template"), CheckTemplates::FileFilter);
    if (path.isEmpty())
        return;
    try {
        // On failure the message is shown and the file name and the controls stay as they were.
        model_.loadFile(path);
    } catch (const ReportError& e) {
        ui_.prompts.error(e.message());
        return;
    }
    // The template being edited is now the file's: it differs from the stored one.
    model_.setModified(true);
    fileName_ = path;
    refresh();
}

bool TReportDesignerForm::saveTo(const QString& path) {
    try {
        model_.saveFile(path);
    } catch (const ReportError& e) {
        ui_.prompts.error(e.message());
        return false;
    }
    // Set only after the file was written, so that a failed Save As leaves Save pointing at the
    // earlier file.
    fileName_ = path;
    return true;
}

void TReportDesignerForm::btnSaveClick() {
    if (fileName_.isEmpty())
        btnSaveAsClick();
    else
        saveTo(fileName_);
}

void TReportDesignerForm::btnSaveAsClick() {
    const auto path = ui_.prompts.saveFileAs(QStringLiteral("Save Check Template"),
                                             {CheckTemplates::FileFilter}, fileName_);
    if (path)
        saveTo(path->fileName);
}

void TReportDesignerForm::btnAddElementClick() {
    const auto kind = ReportElement::Kind(cboElementKind->currentData().toInt());
    const int band = currentBand();
    try {
        // bandRects() runs parallel to the bands, in page millimetres. The new element starts 2 mm
        // inside the band's corner: a band at 10, 35 gives 12, 37. Without a band the index would
        // be -1, so an empty rectangle stands in and addElement() gets the -1.
        const QRectF r = band >= 0 ? model_.bandRects()[size_t(band)] : QRectF();
        model_.addElement(band, kind, edtElementText->text(), r.topLeft() + QPointF(2, 2));
    } catch (const ReportError& e) {
        ui_.prompts.error(e.message());
        return;
    }
    refresh();
    // The arrow keys act on the canvas again instead of the control used last.
    canvas_->setFocus();
}

void TReportDesignerForm::btnDeleteElementClick() {
    // Reached from the button and, with full editing, from the Delete key on the canvas.
    changed(model_.deleteSelected());
}

void TReportDesignerForm::addBand(int kind) {
    try {
        // Both steps are needed to make the new band the current one: currentBand() prefers the
        // selected element's band to lastBand, so the selection has to go.
        canvas_->lastBand = model_.addBand(BandKind(kind));
        model_.select(std::nullopt);
    } catch (const ReportError& e) {
        ui_.prompts.error(e.message());
        return;
    }
    refresh();
}

void TReportDesignerForm::btnDeleteBandClick() {
    const int band = currentBand();
    if (band < 0)
        return;
    // Read before the deletion, while the index still means this band.
    const QString name = TemplateEditModel::bandName(model_.description().bands[size_t(band)].kind);
    if (!ui_.prompts.confirm(QStringLiteral("Delete the %1 band and its elements?").arg(name)))
        return;
    model_.deleteBand(band);
    // The bands after the deleted one move up, so an old index could name a different band: after
    // deleting band 1, the former band 2 is band 1.
    canvas_->lastBand = -1;
    refresh();
}

void TReportDesignerForm::btnQueryClick() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("QueryDialog"));
    dialog.setWindowTitle(QStringLiteral("Query"));
    auto* label = new QLabel(
        QStringLiteral("SQL of the \"Data\" query, one line each: the select list and FROM part "
                       "in the first five lines, its grouping and ordering in the last two."),
        &dialog);
    label->setWordWrap(true);
    auto* edit = new QPlainTextEdit(&dialog);
    edit->setObjectName(QStringLiteral("edtSql"));
    // Without wrapping, each row on the screen is exactly one line of the list.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setPlainText(model_.dataSql().join(u'\n'));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit, 1);
    layout->addWidget(buttons);
    dialog.resize(640, 320);
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    // Only blank lines at the end are dropped; those in between stay, because a line's position
    // has a meaning in this query. Seven lines followed by two empty ones become seven again, and
    // an emptied editor gives an empty list.
    QStringList lines = edit->toPlainText().split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    changed(model_.setDataSql(lines));
}

void TReportDesignerForm::btnFontColorClick() {
    const ReportElement* e = model_.selected();
    if (!e)
        return;
    QColorDialog dialog(rgbColor(e->color), this);
    dialog.setWindowTitle(QStringLiteral("Font Colour"));
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    // rgb() has the opacity in its top byte, which template colours do not carry: 0xFF2060D0 is
    // stored as 0x2060D0.
    changed(model_.setColor(dialog.currentColor().rgb() & 0xFFFFFF));
}

// OK, Cancel, Escape and the window's close button all come through here, so the placement is
// saved however the dialog ends.
void TReportDesignerForm::done(int result) {
    Appearance::savePlacement(*this, ui_.settings, kDesignerPlacementSection);
    QDialog::done(result);
}
