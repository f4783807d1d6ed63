/*
 * Serves a copied list of file records to a table view, one row per record. setFiles replaces all
 * the rows at once; data() then formats dates and amounts with the regional settings on each
 * request. The column titles live apart from the rows in titles_, so setHeaderData can rename them
 * and a new list leaves them alone.
 */
#include "users/ui/FilesModel.h"

#include "platform/RegionalText.h"

#include <QBrush>
#include <QColor>

FilesModel::FilesModel(Regional regional, QObject* parent)
    : QAbstractTableModel(parent),
      regional_(std::move(regional)), titles_{QStringLiteral("File Name"),
                                              QStringLiteral("File Date"),
                                              QStringLiteral("Begin Balance"),
                                              QStringLiteral("Balance")} {}

void FilesModel::setFiles(const std::vector<FileRecord>& files) {
    // The reset makes attached views drop their selection and current row, which is why TfrmFiles
    // selects a row again after each call.
    beginResetModel();
    files_ = files;
    endResetModel();
}

int FilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

int FilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FilesModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the present list, so an index past its end gives an empty value
    // instead of reading outside files_.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const FileRecord& f = files_[static_cast<size_t>(index.row())];
    const bool money = index.column() == BeginBal || index.column() == Balance;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case FileName:
            return f.fileName;
        case FileDate:
            return RegionalText::formatDate(f.fileDate, regional_);
        case BeginBal:
            return RegionalText::formatCurrency(f.beginBal, regional_);
        case Balance:
            return RegionalText::formatCurrency(f.balance, regional_);
        }
        return {};
    case Qt::TextAlignmentRole:
        return money ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    // Each column answers with the file id, so any cell of a row is enough to find its file.
    case Qt::UserRole:
        return f.fileId;
    }
    return {};
}

QVariant FilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < titles_.size())
        return titles_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool FilesModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                               int role) {
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 ||
        section >= titles_.size())
        return false;
    titles_[section] = value.toString();
    // Views repaint a title only when told of the change.
    emit headerDataChanged(orientation, section, section);
    return true;
}
