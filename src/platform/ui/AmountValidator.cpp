/*
 * Translates the verdict of AmountInput::check on the typed text, under the regional settings
 * given at construction, into the QValidator state that a Qt input box acts on.
 */
#include "platform/ui/AmountValidator.h"

#include "platform/AmountInput.h"

AmountValidator::AmountValidator(const Regional& regional, QObject* parent)
    : QValidator(parent), regional_(regional) {}

QValidator::State AmountValidator::validate(QString& text, int&) const {
    switch (AmountInput::check(text, regional_)) {
    case AmountInput::State::Acceptable:
        return Acceptable;
    case AmountInput::State::Intermediate:
        return Intermediate;
    case AmountInput::State::Invalid:
        break;
    }
    return Invalid;
}
