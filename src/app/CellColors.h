#pragma once

#include "app/MainSettings.h"

// What decides the colours of one cell of the register grid.
struct CellState {
    int row = 0;          // 0-based row of the view
    bool cleared = false; // the row's ClearDate is set
    bool tagged = false;
    bool selected = false;
    bool expense = false;
    bool balanceColumn = false;
    bool negativeBalance = false; // the row's Balance is below zero
};

struct CellColor {
    quint32 background;
    quint32 text;
    bool operator==(const CellColor&) const = default;
};

// Background: grid colour or, on every second row, the alternating colour;
// uncleared rows, then tagged rows, then the selected row paint over it. Text:
// the expense or income colour; a negative balance cell the negative colour.
CellColor cellColor(const GridColors& colors, const CellState& cell);
