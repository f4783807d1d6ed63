#pragma once

#include "transactions/MemoList.h"
#include "transactions/ui/ListWindow.h"

// The memo list window; it shows one side at a time.
class TfrmMemos : public ListWindow {
    Q_OBJECT
public:
    TfrmMemos(UiContext& ui, const Database& db, QWidget* parent = nullptr);

protected:
    std::vector<ListTableModel::Row> load() const override;
    QString addEntry() override;
    bool editEntry(const QString& id) override;
    bool deleteEntry(const QString& id) override;
    int deleteUnused() override;

private:
    MemoList list_;
};
