/*
 * Declares a flat table model whose rows are set as a whole and whose titles can be changed one at
 * a time.
 */
#pragma once

#include "platform/Regional.h"
#include "users/FileStore.h"

#include <QAbstractTableModel>
#include <QStringList>

// The rows of the file list: name, date, beginning balance and balance.
class FilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // These are logical column numbers, unchanged when a user drags a column elsewhere; titles_
    // follows the same order, and ColumnCount, here 4, must stay last.
    enum Column { FileName, FileDate, BeginBal, Balance, ColumnCount };

    FilesModel(Regional regional, QObject* parent = nullptr);

    void setFiles(const std::vector<FileRecord>& files);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;

private:
    Regional regional_;
    // A copy: later changes to the caller's list show only after another setFiles.
    std::vector<FileRecord> files_;
    QStringList titles_;
};
