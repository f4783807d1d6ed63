#pragma once

#include "CliContext.h"
#include "platform/Prompts.h"

// Prompts of the command line: messages go to standard error, questions take
// their first button (a payee or memo named on the command line is meant to be
// used, so it is added without asking), inputs and file dialogs are cancelled.
class CliPrompts : public Prompts {
public:
    explicit CliPrompts(CliContext& c) : c_(c) {}
    void message(const QString& text, Icon, const QString&) override { c_.err << text << '\n'; }
    Button ask(const QString&, const QList<Button>& buttons, Icon, const QString&) override {
        return buttons.isEmpty() ? Button::Ok : buttons.first();
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }

private:
    CliContext& c_;
};
