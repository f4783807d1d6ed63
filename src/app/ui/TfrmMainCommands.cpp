// The main window's own commands: help, about, calculator, update check, fonts
// and colours.
#include "app/ui/TfrmMain.h"

#include "app/Calculator.h"
#include "app/UpdateCheck.h"
#include "app/ui/FooterBar.h"
#include "app/ui/TfrmAbout.h"
#include "app/ui/TfrmHelp.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/UiContext.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFontDialog>
#include <QNetworkAccessManager>
#include <QNetworkReply>

// Runs the window's own menu and toolbar commands, to which bindWindowCommands() ties the action
// names. The about, calculator, update, font and colour handlers hold a TimerPause on
// ThreadedTimer1 from their first line until they return. Font and colour choices go into
// settings_ first and then to the screen through applyGridFont(), applyTitleFont() or
// applyColors(); a cancelled dialog leaves both untouched. Help goes through openHelp(), which
// keeps one window in help_ for later calls.
void TfrmMain::miExitClick() {
    close();
}

TfrmHelp* TfrmMain::openHelp() {
    // help_ is a QPointer, so it turns null if the window is destroyed, and the next call makes a
    // new one.
    if (!help_)
        help_ = new TfrmHelp(paths_.helpDir, this);
    // Asked on each call, since a window without pages stays in help_ and would otherwise be
    // handed out the second time.
    if (!help_->hasPages()) {
        ui_.prompts.error(QStringLiteral("The help pages cannot be found in %1.")
                              .arg(QDir::toNativeSeparators(paths_.helpDir)));
        return nullptr;
    }
    return help_;
}

void TfrmMain::miContentsClick() {
    if (TfrmHelp* help = openHelp())
        help->showContents();
}

void TfrmMain::showHelpContents() {
    if (help_)
        help_->showContents();
}

void TfrmMain::miSearchHelpClick() {
    if (TfrmHelp* help = openHelp())
        help->showSearch(QString());
}

void TfrmMain::miAboutClick() {
    TimerPause pause(ThreadedTimer1);
    TfrmAbout about(dataDir_, this);
    ui_.modal.run(about);
}

void TfrmMain::btnCalculatorClick() {
    TimerPause pause(ThreadedTimer1);
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const QString command = Calculator::command(ui_.settings, desktop);
    if (command.isEmpty())
        ui_.prompts.message(Calculator::notInstalledMessage(desktop), Prompts::Icon::Error);
    else if (!Calculator::launch(command))
        ui_.prompts.message(Calculator::failureMessage(command), Prompts::Icon::Error);
}

void TfrmMain::miCheckForUpdateClick() {
    TimerPause pause(ThreadedTimer1);
    const QString caption = UpdateCheck::caption();
    const QString address = UpdateCheck::address(ui_.settings);
    if (address.isEmpty()) {
        ui_.prompts.message(UpdateCheck::noAddressMessage(), Prompts::Icon::Information, caption);
        return;
    }
    // Checked before any network object is made, so an address of another scheme ends here with
    // its reason.
    if (!UpdateCheck::isUsableAddress(address)) {
        ui_.prompts.message(UpdateCheck::unreachableMessage(
                                address, QStringLiteral("Only http and https addresses can "
                                                        "be asked.")),
                            Prompts::Icon::Warning, caption);
        return;
    }
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(address)};
    // After 15 seconds without data Qt aborts the request; finished is emitted then too, which
    // ends the wait below.
    request.setTransferTimeout(15000);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QString(u"Ledgerine/" + UpdateCheck::currentVersion()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QNetworkReply* reply = network.get(request);
    QEventLoop wait;
    connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // A reply that has already finished emits no further signal, and exec() would then never
    // return. Leaving user input out keeps the user from starting a second command during the
    // wait.
    if (!reply->isFinished())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
    // Error, text and body are copied out before deleteLater(), as the messages below need them.
    // At most 65,536 bytes of the body are looked at.
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray body = reply->read(64 * 1024);
    reply->deleteLater();
    if (error != QNetworkReply::NoError) {
        ui_.prompts.message(UpdateCheck::unreachableMessage(address, errorText),
                            Prompts::Icon::Warning, caption);
        return;
    }
    const auto offered = UpdateCheck::offeredVersion(body);
    if (!offered) {
        ui_.prompts.message(UpdateCheck::unreadableMessage(address), Prompts::Icon::Warning,
                            caption);
        return;
    }
    ui_.prompts.message(UpdateCheck::resultMessage(*offered), Prompts::Icon::Information, caption);
}

void TfrmMain::miGridFontClick() {
    TimerPause pause(ThreadedTimer1);
    QFontDialog dialog(grid_->font(), this);
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    // The font dialog offers no colour, so the stored one is carried over into the new spec.
    settings_.gridFont = Appearance::toFontSpec(dialog.currentFont(), settings_.gridFont.color);
    applyGridFont();
}

void TfrmMain::miGridTitleFontClick() {
    TimerPause pause(ThreadedTimer1);
    QFontDialog dialog(grid_->horizontalHeader()->font(), this);
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    settings_.titleFont = Appearance::toFontSpec(dialog.currentFont(), settings_.titleFont.color);
    applyTitleFont();
}

// Returns a reference into settings_.colors, so colorClick() changes the setting by assigning to
// it. Uncleared leaves the switch for the final return, where a GridColor value added without a
// case would end up as well.
quint32& TfrmMain::colorRef(GridColor which) {
    GridColors& c = settings_.colors;
    switch (which) {
    case GridColor::Highlight:
        return c.highlight;
    case GridColor::Income:
        return c.income;
    case GridColor::Expense:
        return c.expense;
    case GridColor::Negative:
        return c.negative;
    case GridColor::Tag:
        return c.tag;
    case GridColor::Alternate:
        return c.alternate;
    case GridColor::Background:
        return c.color;
    case GridColor::Uncleared:
        break;
    }
    return c.uncleared;
}

void TfrmMain::colorClick(GridColor which) {
    TimerPause pause(ThreadedTimer1);
    quint32& value = colorRef(which);
    const QColor preset = Appearance::toQColor(value);
    QColorDialog dialog(preset, this);
    dialog.setWindowTitle(QStringLiteral("Color"));
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    const QColor chosen = dialog.currentColor();
    // An unchanged system colour keeps its name.
    if (chosen.rgb() != preset.rgb())
        value = Appearance::fromQColor(chosen);
    applyColors();
}

// Reads the state from the action and passes it on; buildMenus() must have made miFooterBold, as
// the result of action() is used unchecked.
void TfrmMain::miFooterBoldClick() {
    // The item's check mark has already toggled.
    footer_->setBold(action(QStringLiteral("miFooterBold"))->isChecked());
}
