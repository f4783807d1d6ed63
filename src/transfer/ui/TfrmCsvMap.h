#pragma once

#include "transfer/CsvColumnMap.h"
#include "transfer/CsvReader.h"

#include <QByteArray>
#include <QDialog>
#include <QList>

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct UiContext;

// The mapping page of a bank's comma-separated file: one choice per column,
// the file's settings (each detected, each open to change), and the first
// rows read under the current map with the cells that do not read in red
// and why. Saved maps can be chosen, saved, renamed and deleted here.
class TfrmCsvMap : public QDialog {
    Q_OBJECT
public:
    // start: the map to begin with (the saved or automatic one), else the
    // columns start ignored.
    TfrmCsvMap(UiContext& ui, const Database& db, QByteArray bytes, QString fileName,
               const std::optional<CsvColumnMap>& start, QWidget* parent = nullptr);

    // The map as the page shows it.
    CsvColumnMap map() const;
    const CsvLayout& layout() const { return layout_; }
    // Shows a map on the page (its settings, then its roles).
    void showMap(const CsvColumnMap& map);

    // Handlers.
    void settingsChanged();
    void rolesChanged();
    void cboMapsActivated(int index);
    void btnSaveMapClick();
    void btnRenameMapClick();
    void btnDeleteMapClick();

    static constexpr int PreviewRows = 8;

    QComboBox* cboEncoding = nullptr;
    QComboBox* cboDelimiter = nullptr;
    QComboBox* cboDecimal = nullptr;
    QComboBox* cboDateOrder = nullptr;
    QCheckBox* chkNegate = nullptr;
    QTableWidget* gridColumns = nullptr; // row 0: the choices, then the first rows
    QLabel* lblProblem = nullptr;
    QComboBox* cboMaps = nullptr;
    QPushButton* btnSaveMap = nullptr;
    QPushButton* btnRenameMap = nullptr;
    QPushButton* btnDeleteMap = nullptr;
    QPushButton* btnOk = nullptr;
    // The role chooser of a column.
    QComboBox* roleBox(int column) const;

private:
    void relayout();
    void fillGrid(const QList<CsvColumnMap::Role>& roles);
    void showPreview();
    void fillMaps(const QString& current);

    UiContext& ui_;
    const Database& db_;
    QByteArray bytes_;
    QString fileName_;
    CsvLayout layout_;
    bool filling_ = false;
};
