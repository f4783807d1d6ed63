#pragma once

class MainWindowHost;

// "Balance Chart..." in the Tools menu and the toolbar's menu: the balance
// chart with the forecast of the open file.
namespace ChartCommands {

void bind(MainWindowHost& main);
void miBalanceChartClick(MainWindowHost& main);

} // namespace ChartCommands
