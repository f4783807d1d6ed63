#pragma once

#include "printing/checks/TemplateEditModel.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;
class TemplateCanvas;
class TNumWords;
struct UiContext;

// "Check Template Editor": one check template drawn as it prints, at a zoom.
// Elements are chosen and moved with the mouse (the handle at the lower right
// corner resizes) or the arrow keys (Shift+arrows resize; Ctrl makes steps of
// a tenth of a millimetre) and restyled from the format bar.
//
// With full editing (Designer/EditDesign) the main and element toolbars add
// and delete elements and bands, edit the "Data" query and keep copies in
// template files (New, Open, Save, Save As on ".ctf"). Without it those bars,
// the element chooser and the status bar are hidden and the format controls
// move left into their place. The window keeps its size and place in the
// settings file; its owner decides what happens to the template on closing.
class TReportDesignerForm : public QDialog {
    Q_OBJECT
public:
    TReportDesignerForm(UiContext& ui, bool editDesign, TNumWords& words,
                        QWidget* parent = nullptr);
    ~TReportDesignerForm() override;

    TemplateEditModel& model() { return model_; }
    bool editDesign() const { return editDesign_; }

    QToolBar* mainToolBar;
    QToolButton* btnNewFile;
    QToolButton* btnOpen;
    QToolButton* btnSave;
    QToolButton* btnSaveAs;
    QToolButton* btnAddBand;
    QToolButton* btnDeleteBand;
    QToolButton* btnQuery;
    QToolBar* elementToolBar;
    QToolButton* btnAddElement;
    QToolButton* btnDeleteElement;
    QDoubleSpinBox* edtBandHeight;

    QWidget* formatBar;
    QLabel* lblElement;
    QComboBox* cboElementKind;
    QLineEdit* edtElementText;
    QFontComboBox* cboFontName;
    QDoubleSpinBox* edtFontSize;
    QToolButton* btnBold;
    QToolButton* btnItalic;
    QToolButton* btnUnderline;
    QToolButton* btnFontColor;
    QToolButton* btnAlignLeft;
    QToolButton* btnAlignCenter;
    QToolButton* btnAlignRight;
    QSpinBox* edtZoom;

    QScrollArea* scroll;
    QWidget* canvas;
    QStatusBar* statusBar;

    // Handlers.
    void btnNewFileClick();
    void btnOpenClick();
    void btnSaveClick();
    void btnSaveAsClick();
    void btnAddElementClick();
    void btnDeleteElementClick();
    void addBand(int kind);
    void btnDeleteBandClick();
    void btnQueryClick();
    void btnFontColorClick();

    // The file New/Open/Save As last used; empty for a template from the
    // database.
    const QString& fileName() const { return fileName_; }
    // Shows the model's state again (after changes made to it directly).
    void refresh();

protected:
    void done(int result) override;

private:
    void buildFormatBar();
    void buildToolBars();
    void showSelection();
    void changed(bool didChange);
    int currentBand() const;
    bool saveTo(const QString& path);
    QString sampleOf(const ReportElement& element) const;

    UiContext& ui_;
    TNumWords& words_;
    bool editDesign_;
    TemplateEditModel model_;
    TemplateCanvas* canvas_;
    QString fileName_;
    bool updating_ = false;
};
