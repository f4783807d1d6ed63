#pragma once

#include "platform/Regional.h"

#include <QValidator>

// Keeps an amount box to texts that are or can become an amount
// (AmountInput): a letter or a second decimal separator is not taken.
class AmountValidator : public QValidator {
    Q_OBJECT
public:
    AmountValidator(const Regional& regional, QObject* parent);

    State validate(QString& text, int& pos) const override;

private:
    Regional regional_;
};
