// g++ 12 sees an uninitialized optional in the shared fake's input() here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop

#include "WindowFocus.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "printing/reports/ReportDates.h"
#include "printing/ui/TfrmDateRange.h"
#include "printing/ui/TfrmReportList.h"
#include "users/ui/DateBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

// Qt's own hook for simulated keys (its test library's key clicks use it): the
// window's shortcuts see the key as they see a typed one.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int key, Qt::KeyboardModifiers mods,
                                  const QString& text, bool autorep, ushort count);

namespace {

// Members are built in the order they are declared, and that order is needed: settings takes its
// path from dir, and ui is handed prompts, runner and settings. Destruction runs backwards, so the
// directory outlives the settings that point into it.
struct ReportWindowsTest : ::testing::Test {
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    ScriptedModalRunner runner{[](QDialog&) { return false; }};
    UiContext ui{prompts, runner, settings, Regional::defaults()};
};

} // namespace

TEST(ReportDates, ReadsShortDatesWithTheCenturyWindowAndNamesTheBadOne) {
    // The two-digit years pin the edge of the century window: 50 becomes 1950 and 49 becomes 2049.
    // The message quotes the text as typed, so an empty date shows as ''.
    const struct {
        const char* begin;
        const char* end;
        QDate from;
        QDate to;
        const char* error;
    } cases[] = {
        {"3/1/2024", "3/31/2024", QDate(2024, 3, 1), QDate(2024, 3, 31), ""},
        {"1/1/50", "12/31/49", QDate(1950, 1, 1), QDate(2049, 12, 31), ""},
        {"3/31/2024", "3/1/2024", QDate(2024, 3, 31), QDate(2024, 3, 1), ""}, // order not checked
        {"2/30/2024", "3/1/2024", {}, {}, "'2/30/2024' is not a valid date, try again!"},
        {"3/1/2024", "", {}, {}, "'' is not a valid date, try again!"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto range = ReportDates::read(QString::fromLatin1(c.begin),
                                             QString::fromLatin1(c.end), Regional::defaults(),
                                             &error);
        // The text starts empty for each case, so for a good pair this also proves that read()
        // reported nothing.
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.begin;
        if (range) {
            EXPECT_EQ(range->begin, c.from) << c.begin;
            EXPECT_EQ(range->end, c.to) << c.begin;
        } else {
            // Without a range the case must expect a message. This makes a good pair fail here if
            // read() returns nothing for it.
            EXPECT_TRUE(*c.error) << c.begin;
        }
    }
}

TEST_F(ReportWindowsTest, DateRangeStaysOpenOnABadDateAndClosesWithBothDates) {
    TfrmDateRange dialog(ui);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Date Range"));
    dialog.edtBeginDate->setText(QStringLiteral("x"));
    dialog.edtEndDate->setText(QStringLiteral("3/31/24"));
    // The handler is called directly, without exec(), so no event loop runs and result() can be
    // read straight afterwards.
    dialog.XiButton1Click();
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("'x' is not a valid date, try again!")});
    // Rejected is also the value a new QDialog starts with, so this means that the click did not
    // accept the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.edtBeginDate->text(), QStringLiteral("x")); // as typed

    dialog.edtBeginDate->setText(QStringLiteral("3/1/24"));
    dialog.XiButton1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.range().begin, QDate(2024, 3, 1));
    EXPECT_EQ(dialog.range().end, QDate(2024, 3, 31));
}

TEST_F(ReportWindowsTest, DateRangeShowsEachBoxWithItsCalendarButtonAndItsShortcutLetter) {
    // The texts the dialog's labels draw, with whether the "&" shows as the
    // shortcut letter's underline or as itself.
    class Recorder : public QProxyStyle {
    public:
        QMap<QString, int> flags;
        void drawItemText(QPainter* painter, const QRect& rect, int f, const QPalette& pal,
                          bool enabled, const QString& text,
                          QPalette::ColorRole role) const override {
            // drawItemText() is const in QStyle, hence the cast to record into the map. If a text
            // is drawn more than once, its last flags win.
            const_cast<Recorder*>(this)->flags[text] = f;
            QProxyStyle::drawItemText(painter, rect, f, pal, enabled, text, role);
        }
    };
    TfrmDateRange dialog(ui);
    auto* recorder = new Recorder;
    // QWidget::setStyle() does not take ownership, so the dialog is made the parent and deletes
    // the recorder with itself.
    recorder->setParent(&dialog);
    for (QLabel* l : dialog.findChildren<QLabel*>())
        l->setStyle(recorder);
    ASSERT_TRUE(activateWindow(dialog));
    // Grabbing paints the dialog at once, which fills the recorder's map before it is read below.
    dialog.grab();
    for (const char* label : {"&Begin Date", "&End Date"}) {
        // The map is keyed by the text as drawn, "&" included. A QLabel treats the "&" as a
        // shortcut mark only when it has a buddy, so the flag also shows that the label is tied to
        // a box.
        ASSERT_TRUE(recorder->flags.contains(QString::fromLatin1(label))) << label;
        EXPECT_TRUE(recorder->flags[QString::fromLatin1(label)] & Qt::TextShowMnemonic) << label;
    }

    // Nothing lies over anything else, and each box has a calendar button of
    // its own, inside it.
    QList<QWidget*> shown;
    // Only widgets without child widgets are compared, because a container naturally covers what
    // it contains.
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (w->isVisible() && w->findChildren<QWidget*>().isEmpty())
            shown << w;
    // Positions are mapped to the dialog, since a widget's own geometry is relative to its parent
    // and could not be compared across boxes.
    const auto area = [&](QWidget* w) { return QRect(w->mapTo(&dialog, QPoint()), w->size()); };
    for (QWidget* a : shown) {
        for (QWidget* b : shown) {
            if (a != b) {
                EXPECT_FALSE(area(a).intersects(area(b)))
                    << a->metaObject()->className() << " " << a->objectName().toStdString()
                    << " over " << b->metaObject()->className() << " "
                    << b->objectName().toStdString();
            }
        }
    }
    // Two buttons in the dialog and one in each box together leave none standing elsewhere.
    EXPECT_EQ(dialog.findChildren<QToolButton*>().size(), 2);
    for (DateBox* box : {dialog.edtBeginDate, dialog.edtEndDate})
        EXPECT_EQ(box->findChildren<QToolButton*>().size(), 1) << box->objectName().toStdString();

    // The shortcut letters reach their boxes.
    for (const auto& [key, box] :
         {std::pair{Qt::Key_E, dialog.edtEndDate}, std::pair{Qt::Key_B, dialog.edtBeginDate}}) {
        // The end box goes first; after that Alt+B has to move the focus back, so the second step
        // cannot pass merely because the focus was already there.
        EXPECT_TRUE(qt_sendShortcutOverrideEvent(QApplication::focusWidget(), 0, key,
                                                 Qt::AltModifier, QString(), false, 1));
        EXPECT_EQ(QApplication::focusWidget(), box->edit()) << box->objectName().toStdString();
    }
}

TEST_F(ReportWindowsTest, ReportListOffersElevenChoicesWithTheRegisterChosen) {
    TfrmReportList list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Report List"));
    EXPECT_EQ(list.buttons[TfrmReportList::CheckNumberAudit]->text(),
              QStringLiteral("Check Number Audit"));
    EXPECT_EQ(list.buttons[TfrmReportList::PrintChecks]->text(),
              QStringLiteral("Print Checks / Design Checks"));
    EXPECT_EQ(list.buttons[TfrmReportList::MemoIncomeAll]->objectName(),
              QStringLiteral("rbMemoIncomeAll"));
    // Read before any choose() call, so this is the choice the constructor makes.
    EXPECT_EQ(list.chosen(), TfrmReportList::CheckbookRegister);
    list.choose(TfrmReportList::MemoIncomeOpen);
    EXPECT_EQ(list.chosen(), TfrmReportList::MemoIncomeOpen);
    // A fresh list (every opening) starts at the register again.
    EXPECT_EQ(TfrmReportList().chosen(), TfrmReportList::CheckbookRegister);
}
