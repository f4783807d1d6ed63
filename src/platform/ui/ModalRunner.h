#pragma once

#include <functional>

class QDialog;

// Every modal window is shown through a ModalRunner. The program's runner calls
// exec(); a test installs a scripted runner that acts on the window and closes
// it with accept() or reject(), without a display or an event loop.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Returns QDialog::Accepted or QDialog::Rejected.
    virtual int run(QDialog& dialog) = 0;
};

class ExecModalRunner : public ModalRunner {
public:
    int run(QDialog& dialog) override;
};

// Runs each dialog through a script: the script gets the dialog, may fill its
// controls and press its buttons, and its return value (accepted or not) ends
// the window when the script did not close it itself.
class ScriptedModalRunner : public ModalRunner {
public:
    using Script = std::function<bool(QDialog&)>;
    explicit ScriptedModalRunner(Script script) : script_(std::move(script)) {}
    int run(QDialog& dialog) override;

private:
    Script script_;
};
