/*
 * Shows a file's past balances and its forecast in one chart, with a text and a list explaining a
 * drop below zero. The constructor builds the widgets and restores the saved choices but loads
 * nothing; openQuery() then reads the history, runs the forecast from the history's Actual total
 * and draws. Later changes of the choices go through redraw(), which builds a new chart from the
 * stored history and forecast and swaps it in. Dates travel through the chart as milliseconds and
 * are turned back into days for the hover text. Closing the dialog by any result saves its
 * placement and choices.
 */
#include "forecast/ui/TfrmBalanceChart.h"

#include "forecast/ChartScale.h"

#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/UiContext.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCategoryAxis>
#include <QLocale>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

const QString kSection = QStringLiteral("Balance Chart");
// Indexed by the position in cboForecast, so the order and number of entries must match the items
// added there.
constexpr int kForecastDays[] = {30, 90, 365};

// The chart's horizontal unit is milliseconds since the epoch, taken at the start of the local
// day. Series, ticks and axis range all have to go through here to line up.
qreal xOf(const QDate& date) {
    return static_cast<qreal>(date.startOfDay().toMSecsSinceEpoch());
}

// Any moment within a day maps back to that day, so hovering between two points still names the
// day under the cursor.
QDate dateOf(qreal x) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x)).date();
}

// A balance holds from its day to the next change: drawn as steps.
void addSteps(QLineSeries* series, const std::vector<std::pair<QDate, Money>>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        // A change first repeats the old balance at the new date, then drops or rises: 100 on the
        // 1st and 80 on the 5th give (1st, 100), (5th, 100), (5th, 80). Without the repeat the
        // line would slope from one to the other.
        if (i > 0)
            series->append(xOf(points[i].first), points[i - 1].second.toDouble());
        series->append(xOf(points[i].first), points[i].second.toDouble());
    }
}

} // namespace

// today_ is read once here, so history, forecast and range keep the same dividing day even if the
// window stays open past midnight.
TfrmBalanceChart::TfrmBalanceChart(UiContext& ui, const Database& db, QString userId,
                                   QString fileId, QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), userId_(std::move(userId)), fileId_(std::move(fileId)),
      today_(QDate::currentDate()) {
    setWindowTitle(QStringLiteral("Balance Chart"));
    resize(820, 560);

    cboRange = new QComboBox(this);
    cboRange->setObjectName(QStringLiteral("cboRange"));
    cboRange->addItems(
        {QStringLiteral("3 Months"), QStringLiteral("1 Year"), QStringLiteral("All")});
    cboForecast = new QComboBox(this);
    cboForecast->setObjectName(QStringLiteral("cboForecast"));
    cboForecast->addItems(
        {QStringLiteral("30 Days"), QStringLiteral("90 Days"), QStringLiteral("365 Days")});
    // The stored numbers are clamped to 0..2 because the settings may hold anything and the
    // forecast choice indexes kForecastDays. Both are set before the signals are connected, so
    // restoring them triggers no redraw.
    cboRange->setCurrentIndex(
        qBound(0, ui_.settings.readInteger(kSection, QStringLiteral("Range"), 1), 2));
    cboForecast->setCurrentIndex(
        qBound(0, ui_.settings.readInteger(kSection, QStringLiteral("Forecast"), 1), 2));
    auto* choices = new QHBoxLayout;
    auto* rangeLabel = new QLabel(QStringLiteral("&Range"), this);
    rangeLabel->setBuddy(cboRange);
    auto* forecastLabel = new QLabel(QStringLiteral("&Forecast"), this);
    forecastLabel->setBuddy(cboForecast);
    choices->addWidget(rangeLabel);
    choices->addWidget(cboRange);
    choices->addSpacing(16);
    choices->addWidget(forecastLabel);
    choices->addWidget(cboForecast);
    choices->addStretch();
    lblHover = new QLabel(this);
    lblHover->setObjectName(QStringLiteral("lblHover"));
    choices->addWidget(lblHover);

    chartView = new QChartView(this);
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumHeight(300);

    lblBelowZero = new QLabel(this);
    lblBelowZero->setObjectName(QStringLiteral("lblBelowZero"));
    lblBelowZero->setWordWrap(true);
    lstCauses = new QListWidget(this);
    lstCauses->setObjectName(QStringLiteral("lstCauses"));
    lstCauses->setMaximumHeight(90);

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(chartView, 1);
    layout->addWidget(lblBelowZero);
    layout->addWidget(lstCauses);
    layout->addLayout(buttons);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The history holds the days of the whole file, so another range needs a redraw but no new
    // query.
    connect(cboRange, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    // The forecast length decides how far occurrences are expanded, so this choice runs the
    // forecast again. Before openQuery() there is no Actual total to start from, and redraw()
    // returns at once as well.
    connect(cboForecast, &QComboBox::currentIndexChanged, this, [this] {
        if (history_)
            forecast_ =
                Forecast::run(db_, userId_, fileId_, today_,
                              kForecastDays[cboForecast->currentIndex()], history_->actualTotal());
        redraw();
    });

    // With no saved placement the size set above stays in force.
    if (ui_.settings.valueExists(kSection, QStringLiteral("Left")))
        Appearance::restorePlacement(*this, ui_.settings, kSection);
}

QStringList TfrmBalanceChart::seriesNames() const {
    QStringList names;
    for (const QAbstractSeries* s : chartView->chart()->series())
        names << s->name();
    return names;
}

// Returns the drawn points, not the balances: a step contributes two points with the same date,
// the old value and then the new one.
std::vector<std::pair<QDate, double>> TfrmBalanceChart::seriesPoints(const QString& name) const {
    std::vector<std::pair<QDate, double>> points;
    for (QAbstractSeries* s : chartView->chart()->series())
        if (auto* xy = qobject_cast<QXYSeries*>(s); xy && s->name() == name)
            for (const QPointF& p : xy->points())
                points.emplace_back(dateOf(p.x()), p.y());
    return points;
}

std::vector<std::pair<QString, double>>
TfrmBalanceChart::axisTicks(Qt::Orientation orientation) const {
    std::vector<std::pair<QString, double>> ticks;
    // Reads back what redraw() put on the axis, where a category's end value is the position of
    // its tick. Axes of another type are passed over.
    for (QAbstractAxis* axis : chartView->chart()->axes(orientation))
        if (auto* categories = qobject_cast<QCategoryAxis*>(axis))
            for (const QString& label : categories->categoriesLabels())
                ticks.emplace_back(label, categories->endValue(label));
    return ticks;
}

void TfrmBalanceChart::openQuery() {
    // The history has to come first: its Actual total is the balance the forecast starts from.
    history_ = BalanceHistory::load(db_, fileId_);
    forecast_ = Forecast::run(db_, userId_, fileId_, today_,
                              kForecastDays[cboForecast->currentIndex()], history_->actualTotal());
    redraw();
}

QDate TfrmBalanceChart::rangeStart() const {
    switch (cboRange->currentIndex()) {
    case 0:
        return today_.addMonths(-3);
    case 1:
        return today_.addYears(-1);
    default: {
        const QDate first = history_ ? history_->firstDate() : QDate();
        // "All" begins at the first recorded day. If there is none, or it isn't before today, one
        // month back is used so that the chart still has some width to the left of today.
        return first.isValid() && first < today_ ? first : today_.addMonths(-1);
    }
    }
}

QString TfrmBalanceChart::hoverText(const QDate& date) const {
    const QString day = RegionalText::formatDate(date, ui_.regional);
    // Today itself still reads from the history; the forecast answers from tomorrow on, and has no
    // Bank balance to show.
    if (forecast_ && date > today_)
        return QStringLiteral("%1  Forecast %2")
            .arg(day, RegionalText::formatCurrency(forecast_->balanceOn(date), ui_.regional));
    if (!history_)
        return day;
    return QStringLiteral("%1  Balance %2  Bank %3")
        .arg(day, RegionalText::formatCurrency(history_->balanceOn(date), ui_.regional),
             RegionalText::formatCurrency(history_->bankOn(date), ui_.regional));
}

// Builds a complete chart each time instead of altering the shown one, so no series, axis or
// legend entry of an earlier choice can linger. Does nothing until openQuery() has loaded the
// history.
void TfrmBalanceChart::redraw() {
    if (!history_)
        return;
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    const QDate from = rangeStart();
    std::vector<std::pair<QDate, Money>> balance;
    std::vector<std::pair<QDate, Money>> bank;
    for (const BalanceHistory::Point& p : history_->between(from, today_)) {
        balance.emplace_back(p.date, p.balance);
        bank.emplace_back(p.date, p.bank);
    }
    auto* balanceSeries = new QLineSeries;
    balanceSeries->setName(QStringLiteral("Balance"));
    addSteps(balanceSeries, balance);
    auto* bankSeries = new QLineSeries;
    bankSeries->setName(QStringLiteral("Bank"));
    addSteps(bankSeries, bank);

    auto* forecastSeries = new QLineSeries;
    forecastSeries->setName(QStringLiteral("Forecast"));
    QDate last = today_;
    // Both limits start at zero, so zero is part of the amount range even when the balances lie
    // far from it, and low falls below zero only if some drawn balance is negative.
    double low = 0;
    double high = 0;
    for (const auto& p : balance) {
        low = std::min(low, p.second.toDouble());
        high = std::max(high, p.second.toDouble());
    }
    for (const auto& p : bank) {
        low = std::min(low, p.second.toDouble());
        high = std::max(high, p.second.toDouble());
    }
    if (forecast_) {
        // The forecast starts from the Actual balance; occurrences already
        // overdue are drawn on today.
        std::vector<std::pair<QDate, Money>> ahead{{today_, forecast_->start()}};
        for (const Forecast::Occurrence& o : forecast_->occurrences()) {
            // Overdue dates are lifted to today. With today the 10th, a start of 100 and an
            // overdue expense of 30 from the 7th, the point on the 10th changes from 100 to 70.
            const QDate d = std::max(o.date, today_);
            // Several occurrences on one day collapse into one point holding the last balance,
            // which is the one the day ends with. The list is sorted by date, so comparing with
            // the last point is enough.
            if (ahead.back().first == d)
                ahead.back().second = o.balance;
            else
                ahead.emplace_back(d, o.balance);
        }
        // Carries the last balance on to the end date; otherwise the line would stop at the last
        // occurrence.
        ahead.emplace_back(forecast_->end(), ahead.back().second);
        for (const auto& p : ahead) {
            low = std::min(low, p.second.toDouble());
            high = std::max(high, p.second.toDouble());
        }
        addSteps(forecastSeries, ahead);
        last = forecast_->end();
    }
    QPen dashed(QColor(0x2e, 0x7d, 0x32));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidth(2);
    forecastSeries->setPen(dashed);
    QPen solid(QColor(0x15, 0x65, 0xc0));
    solid.setWidth(2);
    balanceSeries->setPen(solid);
    QPen bankPen(QColor(0x8e, 0x8e, 0x8e));
    bankPen.setWidth(2);
    bankSeries->setPen(bankPen);

    // Dates are marked on the first of each month, so a day reads against
    // its own month; amounts in the program's money format.
    auto* axisX = new QCategoryAxis;
    axisX->setObjectName(QStringLiteral("axisDates"));
    // Puts each label at its tick's position instead of in the middle of the stretch between two
    // ticks.
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX->setRange(xOf(from), xOf(last));
    axisX->setStartValue(xOf(from) - 1); // a first of the month on the left edge keeps its label
    // QCategoryAxis accepts a category only with a new label and an end value above the previous
    // one. The ticks ascend and the label includes the year, so the same month in two years stays
    // distinct.
    for (const QDate& d : ChartScale::monthTicks(from, last))
        axisX->append(QLocale::c().toString(d, QStringLiteral("MMM yyyy")), xOf(d));
    auto* axisY = new QCategoryAxis;
    axisY->setObjectName(QStringLiteral("axisAmounts"));
    axisY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Leaves 5 percent of the span free, and at least 1 so that a flat line at zero still gets a
    // range. Balances from 0 to 1000 give a pad of 50 and ticks from 0 to 1200 in steps of 200. If
    // nothing is negative, the lower end stays exactly at zero.
    const double pad = std::max(1.0, (high - low) * 0.05);
    const std::vector<double> amounts =
        ChartScale::valueTicks(low < 0 ? low - pad : 0, high + pad);
    // The axis ends on its outermost ticks, which lie at or beyond the padded limits. front() and
    // back() rely on valueTicks() returning at least two values.
    axisY->setRange(amounts.front(), amounts.back());
    // Starts a hair below the lowest tick for the same reason as on the date axis: for 0 to 1200
    // the start value is -0.0012.
    axisY->setStartValue(amounts.front() - (amounts.back() - amounts.front()) * 1e-6);
    for (double v : amounts)
        axisY->append(RegionalText::formatCurrency(Money::fromDouble(v), ui_.regional), v);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    QList<QXYSeries*> all{balanceSeries, bankSeries, forecastSeries};
    // When nothing is negative the bottom of the chart is already zero, so the guide line is drawn
    // only below that case.
    if (low < 0) {
        auto* zero = new QLineSeries;
        zero->setName(QStringLiteral("Zero"));
        zero->append(xOf(from), 0);
        zero->append(xOf(last), 0);
        zero->setPen(QPen(Qt::darkRed, 1, Qt::DotLine));
        all << zero;
    }
    // The list widget outlives the chart, so entries of the previous drawing have to go before new
    // ones are added.
    lstCauses->clear();
    if (forecast_ && forecast_->firstBelowZero()) {
        const QDate day = *forecast_->firstBelowZero();
        auto* mark = new QScatterSeries;
        mark->setName(QStringLiteral("Below zero"));
        mark->setColor(Qt::red);
        mark->setMarkerSize(11);
        // The mark sits at the balance the day ends with, the same figure the text below quotes.
        mark->append(xOf(day), forecast_->balanceOn(day).toDouble());
        all << mark;
        lblBelowZero->setText(
            QStringLiteral("The forecast drops below zero on %1, to %2. The expenses up to "
                           "that day:")
                .arg(RegionalText::formatDate(day, ui_.regional),
                     RegionalText::formatCurrency(forecast_->balanceOn(day), ui_.regional)));
        for (const Forecast::Cause& c : forecast_->causes())
            lstCauses->addItem(QStringLiteral("%1: %2 (%3)")
                                   .arg(c.payee,
                                        RegionalText::formatCurrency(c.total, ui_.regional),
                                        c.count == 1 ? QStringLiteral("1 payment")
                                                     : QStringLiteral("%1 payments").arg(c.count)));
    } else if (forecast_) {
        lblBelowZero->setText(QStringLiteral("The forecast stays at zero or above until %1.")
                                  .arg(RegionalText::formatDate(forecast_->end(), ui_.regional)));
    }
    // The list stays hidden when there is nothing to explain, as with a start already below zero,
    // which has no causes.
    lstCauses->setVisible(lstCauses->count() > 0);

    for (QXYSeries* s : all) {
        // A series can be attached to an axis only once both belong to the chart, so the axes were
        // added earlier and the series is added before attachAxis().
        chart->addSeries(s);
        s->attachAxis(axisX);
        s->attachAxis(axisY);
        connect(s, &QXYSeries::hovered, this, [this](const QPointF& point, bool state) {
            // The signal also fires when the cursor leaves the line; returning here leaves the
            // last text in the label.
            if (!state)
                return;
            const QString text = hoverText(dateOf(point.x()));
            lblHover->setText(text);
            QToolTip::showText(QCursor::pos(), text, chartView);
        });
    }

    // The zero line is a guide, not a value: it has no legend entry.
    for (QLegendMarker* marker : chart->legend()->markers())
        if (marker->series()->name() == QLatin1String("Zero"))
            marker->setVisible(false);

    // setChart() hands the previous chart back to the caller, so it is deleted here, after the
    // swap, and takes its series, axes and hover connections with it. On the first call this is
    // the empty chart the view was created with.
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    delete old;
}

// QDialog sends accept, reject and closing the window through done(), so saving here covers them
// all. A failure to write the settings is reported but does not keep the dialog open.
void TfrmBalanceChart::done(int result) {
    try {
        Appearance::savePlacement(*this, ui_.settings, kSection);
        ui_.settings.writeInteger(kSection, QStringLiteral("Range"), cboRange->currentIndex());
        ui_.settings.writeInteger(kSection, QStringLiteral("Forecast"),
                                  cboForecast->currentIndex());
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
    QDialog::done(result);
}
