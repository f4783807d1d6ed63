#pragma once

#include "platform/Regional.h"
#include "printing/reports/ReportDates.h"

#include <QDialog>

class DateBox;
struct UiContext;

// "Date Range": the begin and end dates of a summary report, typed in the
// regional short date format or picked from each box's calendar.
class TfrmDateRange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDateRange(UiContext& ui, QWidget* parent = nullptr);

    DateBox* edtBeginDate;
    DateBox* edtEndDate;

    // Valid once the dialog closed with OK.
    const ReportDates::Range& range() const { return range_; }

    // "&Ok": closes only when both dates convert.
    void XiButton1Click();
    void CancelBtnClick() { reject(); }

private:
    UiContext& ui_;
    ReportDates::Range range_;
};
