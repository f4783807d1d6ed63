#pragma once

#include "platform/Regional.h"

#include <QString>

// What an amount box holds while the user types: only texts that are, or can
// still become, an amount under the regional separators and currency formats.
namespace AmountInput {

enum class State {
    Invalid,      // no amount can come of it (a letter, a second decimal separator,
                  // a fifth decimal, more than an amount can hold)
    Intermediate, // not an amount yet ("$", "-", "(12")
    Acceptable,   // an amount, or empty (which stands for none)
};

State check(const QString& text, const Regional& regional);

} // namespace AmountInput
