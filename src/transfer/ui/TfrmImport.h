#pragma once

#include "transfer/CsvColumnMap.h"
#include "reconcile/StatementMemory.h"
#include "transfer/ImportReader.h"

#include <QColor>
#include <QDialog>
#include <functional>
#include <QStringList>

class Database;
class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class StagingTableModel;
struct UiContext;

// The Import Wizard: the first page picks a file, Next reads it into the
// staging grid, the second page selects rows and Finish posts them into the
// open register file.
class TfrmImport : public QDialog {
    Q_OBJECT
public:
    // firstFolder: where Browse starts until a file was chosen once (then in
    // the folder of the last one); alternate: the register grid's colour of
    // every second row.
    TfrmImport(UiContext& ui, const Database& db, const QString& fileId,
               const QString& firstFolder, const QColor& alternate, QWidget* parent = nullptr);
    ~TfrmImport() override;

    // The file to read, empty until one is chosen; the label shows it
    // shortened in the middle, or NoFileText.
    const QString& path() const { return path_; }
    void setPath(const QString& path);
    StagingTableModel* model() const { return model_; }
    // The grid rows selected, top to bottom.
    QList<int> selectedRows() const;
    // The register rows Finish wrote.
    const QStringList& postedIds() const { return postedIds_; }
    // Rows marked as already in the register that Finish left out.
    int skippedDuplicates() const { return skippedDuplicates_; }
    // Runs with the number of rows before Finish posts them (the program
    // backs up the data before a large import).
    std::function<void(int rows)> beforePosting;
    // "Transactions imported: 3", with the duplicates left out when any.
    QString importedText() const;
    // Selects the rows the register does not hold yet (every row when the
    // duplicate check is off).
    void selectNewRows();

    // The user whose payee rules apply and who may add rules from the grid.
    void setUserId(const QString& userId) { userId_ = userId; }
    // The column map the last bank file was read with.
    const std::optional<CsvColumnMap>& csvMap() const { return csvMap_; }
    // The mapping page of a bank file, over the current map; OK reads the
    // file again with the map chosen there.
    void btnColumnMapClick();
    // After the user typed a payee over a row's: offers a rule for it.
    void payeeEdited(int row, const QString& bankText, const QString& payee);

    void btnBrowseClick();
    void WelcomeNextButtonClick();
    void SelectTransactionsBackButtonClick();
    void SelectTransactionsFinishButtonClick();
    void miSelectAllClick();
    void miUnselectAllClick();
    // A click on a column title: ascending first, then alternating.
    void gridImportTitleClick(int column);

    QStackedWidget* pages = nullptr;
    QWidget* Welcome = nullptr;
    QWidget* SelectTransactions = nullptr;
    QLabel* lblPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QTableView* gridImport = nullptr;
    QLabel* lblSummary = nullptr;
    QAction* miSelectAll = nullptr;
    QAction* miUnselectAll = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnFinish = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnColumnMap = nullptr;

    static const QString OpenFilter;
    static const QString NoFileText;
    // The settings key of the folder of the last file chosen.
    static const QString FolderKey;

signals:
    void helpRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(QWidget* page);
    void showPath();
    void showSummary();
    void fitColumns();
    // What a bank file's reading needs: the map (saved, automatic, or chosen
    // on the mapping page); and the rules of the user for every file.
    void prepareReading(ImportOptions& options);
    // Says what a bank file's reading left out, could not read or found in its
    // balance column.
    void reportReading(const ImportReadResult& read);
    // Keeps the bank file's ending balance for the next reconciliation.
    void offerStatementEnd();

    UiContext& ui_;
    const Database& db_;
    QString fileId_;
    QString firstFolder_;
    QString path_;
    StagingTableModel* model_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QStringList postedIds_;
    bool markDuplicates_ = true;
    int skippedDuplicates_ = 0;
    QString userId_;
    std::optional<CsvColumnMap> csvMap_;
    // The bank file's own ending balance, offered at the next reconciliation
    // once its rows are posted.
    std::optional<LastStatement> statementEnd_;
    // The map the mapping page gave, used for the next reading.
    std::optional<CsvColumnMap> chosenMap_;
};
