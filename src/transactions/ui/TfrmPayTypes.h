/*
 * Declares the pay type window as a ListWindow whose overrides supply the rows and carry out
 * adding, editing and deleting through one PayTypeList member.
 */
#pragma once

#include "transactions/PayTypeList.h"
#include "transactions/ui/ListWindow.h"

// The pay type list window.
class TfrmPayTypes : public ListWindow {
    Q_OBJECT
public:
    TfrmPayTypes(UiContext& ui, const Database& db, QWidget* parent = nullptr);

protected:
    std::vector<ListTableModel::Row> load() const override;
    QString addEntry() override;
    bool editEntry(const QString& id) override;
    bool deleteEntry(const QString& id) override;
    int deleteUnused() override;

private:
    PayTypeList list_;
};
