#pragma once

#include "app/MainSettings.h"
#include "printing/checks/CheckList.h"
#include "printing/checks/CheckTemplates.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class Database;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;
class PrinterOffsetGroup;
class ReportJob;
class TNumWords;
struct UiContext;

// "Print Checks": the checks of the open register file, the template chooser
// and the start label. The chosen checks print with the chosen template into
// the print preview and are marked printed as their data is fetched.
class TfrmPrintChecks : public QDialog {
    Q_OBJECT
public:
    struct Target {
        QString dataDirectory;
        QString userId;
        QString fileId;
        QString programDir; // where the template file dialogs start
    };
    TfrmPrintChecks(UiContext& ui, const Database& db, Target target, const GridColors& colors,
                    TNumWords& words, QWidget* parent = nullptr);
    ~TfrmPrintChecks() override;

    QWidget* topBar;
    QToolButton* btnNew;
    QToolButton* btnPrint;
    QToolButton* btnEdit;
    QToolButton* btnDelete;
    QLabel* lblTemplates;
    QComboBox* cboCheck;
    QLabel* lblStartLabel;
    QSpinBox* edtStartLabel;
    QTableView* gridPrintChecks;
    QPushButton* btnOk;
    QRadioButton* rbUnprinted;
    QRadioButton* rbPrinted;
    // Printer alignment of the chosen template, millimetres right and down.
    PrinterOffsetGroup* offsetGroup;
    QDoubleSpinBox* edtOffsetX;
    QDoubleSpinBox* edtOffsetY;
    QPushButton* btnAlign;
    QMenu* gridMenu;
    QMenu* cboMenu;
    // Shown while the chosen template prints the bank line (blank stock).
    QLabel* lblBlankStock;
    QPushButton* btnPositivePay;

    // Shows a finished run; the program opens the print preview. Tests
    // replace it to look at the run.
    std::function<void(std::shared_ptr<ReportJob>)> openPreview;

    // Handlers.
    void RadioGroup1Click();
    void btnPrintClick();
    void btnNewClick();
    void btnEditClick();
    void btnAlignClick();
    void btnDeleteClick();
    void miEditTemplateDescriptionClick();
    void miImportClick();
    void miExportClick();
    void ReportPrinterDialog1AfterPreview();
    void btnPositivePayClick();
    // After checks went to the printer or a file: asks which printed right and
    // applies the choice for the others, printing again those it says to.
    void confirmPrinted(const QStringList& ids);

    // The register rows chosen in the grid, in the order they were chosen.
    const QStringList& selectedIds() const { return selected_; }
    // The chosen template, if any.
    const CheckTemplates::Entry* currentTemplate() const;

protected:
    void done(int result) override;

private:
    void reloadChecks();
    void reloadTemplates(const QString& chooseId);
    void addTemplate(const QString& name, const QByteArray& document);
    void selectionChanged();
    void showPreview(std::shared_ptr<ReportJob> job);
    void showOffset();
    void showBlankStockNote();
    // Runs work; a failure is shown to the user and false returned.
    bool attempt(const std::function<void()>& work);

    UiContext& ui_;
    const Database& db_;
    Target target_;
    TNumWords& words_;
    class Model;
    Model* model_;
    std::vector<CheckTemplates::Entry> templates_;
    QStringList selected_;
    bool editDesign_ = false;
    // The checks of the last print run, and whether its preview delivered them.
    QStringList printedIds_;
    bool delivered_ = false;
};
