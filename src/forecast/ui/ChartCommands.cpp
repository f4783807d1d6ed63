/*
 * Adds the balance chart to two menus under one shared handler, which opens the chart window
 * modally for the current file.
 */
#include "forecast/ui/ChartCommands.h"

#include "app/DueTimer.h"
#include "forecast/ui/TfrmBalanceChart.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "users/FileStore.h"

#include <QKeySequence>

namespace ChartCommands {

namespace {
const QString kHint =
    QStringLiteral("Balance Chart|Chart the balance of the file and its forecast");
}

void bind(MainWindowHost& main) {
    // The handler keeps a reference to main, so main must outlive the commands.
    const auto run = [&main] { miBalanceChartClick(main); };
    main.addCommand(QStringLiteral("mnuTools"), QStringLiteral("miBalanceChart"),
                    QStringLiteral("Balance Chart..."), QKeySequence(), kHint, run);
    main.addCommand(QStringLiteral("ToolBarMenu"), QStringLiteral("tmBalanceChart"),
                    QStringLiteral("Balance Chart..."), QKeySequence(), kHint, run);
}

void miBalanceChartClick(MainWindowHost& main) {
    if (main.currentFileId().isEmpty())
        return;
    // A local object, so it lives until the modal window has closed and this function returns.
    TimerPause pause(main.timer());
    TfrmBalanceChart window(main.ui(), main.database(), main.currentUserId(), main.currentFileId(),
                            main.window());
    const auto file = FileStore(main.database()).file(main.currentFileId());
    window.setWindowTitle(window.windowTitle() + u" in file: " +
                          (file ? file->fileName : QString()));
    // The constructor loads no data; without this call before the modal run the window would show
    // an empty chart.
    window.openQuery();
    main.ui().modal.run(window);
}

} // namespace ChartCommands
