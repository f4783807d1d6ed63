#pragma once

#include "transactions/PayeeList.h"
#include "transactions/ui/ListWindow.h"

// The payee list window; it shows one side at a time.
class TfrmPayees : public ListWindow {
    Q_OBJECT
public:
    TfrmPayees(UiContext& ui, const Database& db, QWidget* parent = nullptr);

protected:
    std::vector<ListTableModel::Row> load() const override;
    QString addEntry() override;
    bool editEntry(const QString& id) override;
    bool deleteEntry(const QString& id) override;
    int deleteUnused() override;

private:
    PayeeList list_;
};
