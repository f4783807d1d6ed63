#pragma once

#include <QList>
#include <QObject>

class QTableView;

// Keeps grid columns that have no stored width wide enough for their title and
// their widest value: they grow whenever the rows change, up to a cap that
// keeps a long free text from pushing the other columns out of sight. A column
// the user sizes by hand is left as he sized it.
class ColumnFit : public QObject {
    Q_OBJECT
public:
    // Attaches to the view (replacing an earlier fit) and fits at once.
    static ColumnFit* attach(QTableView& view, const QList<int>& columns);

    // The widest a fitted column grows, in average characters of the view's font.
    static constexpr int MaxChars = 40;

    void fit();
    const QList<int>& columns() const { return columns_; }

private:
    ColumnFit(QTableView& view, const QList<int>& columns);
    void sectionResized(int logical);

    QTableView& view_;
    QList<int> columns_;
    bool fitting_ = false;
};
