#pragma once

#include "forecast/BalanceHistory.h"
#include "forecast/Forecast.h"

#include <QDialog>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class Database;
class QChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
struct UiContext;

// "Balance Chart": the open file's balance after each day and its Bank
// balance over a chosen range, continued by the forecast of its recurring
// items for a chosen number of days, with the first day below zero marked and
// the expenses that lead there listed. Hovering a line shows date and balance.
class TfrmBalanceChart : public QDialog {
    Q_OBJECT
public:
    TfrmBalanceChart(UiContext& ui, const Database& db, QString userId, QString fileId,
                     QWidget* parent = nullptr);

    QComboBox* cboRange;    // "3 Months", "1 Year", "All"
    QComboBox* cboForecast; // "30 Days", "90 Days", "365 Days"
    QChartView* chartView;
    QLabel* lblHover;
    QLabel* lblBelowZero;
    QListWidget* lstCauses;
    QPushButton* btnClose;

    // For tests: the day the chart takes as today.
    void setToday(const QDate& today) { today_ = today; }
    // Reads the file's balances and draws the chart. Throws EngineError.
    void openQuery();
    // The hover text for a day: the balances after it.
    QString hoverText(const QDate& date) const;

    const std::optional<Forecast>& forecast() const { return forecast_; }
    // The lines drawn, by name ("Balance", "Bank", "Forecast", "Zero", "Below
    // zero"), and the dates and values of one of them.
    QStringList seriesNames() const;
    std::vector<std::pair<QDate, double>> seriesPoints(const QString& name) const;
    // The labels of an axis and where they stand (dates as milliseconds
    // since the epoch, amounts as numbers).
    std::vector<std::pair<QString, double>> axisTicks(Qt::Orientation orientation) const;

protected:
    void done(int result) override;

private:
    void redraw();
    QDate rangeStart() const;

    UiContext& ui_;
    const Database& db_;
    QString userId_;
    QString fileId_;
    QDate today_;
    std::optional<BalanceHistory> history_;
    std::optional<Forecast> forecast_;
};
