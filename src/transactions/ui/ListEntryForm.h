#pragma once

#include <QString>
#include <functional>

class Prompts;
class QDialog;
class QFormLayout;
class QPushButton;

// What the pay type, payee and memo dialogs share: the OK and Cancel row at the
// foot of the form, and OK's check of a new name.
namespace ListEntryForm {

// The refusal for a new name, empty when it may be added.
using RefuseName = std::function<QString(const QString&)>;

// Adds OK ("btnOk") and Cancel ("btnCancel", which rejects the dialog) on a
// row of their own, right-aligned, at the foot of form.
void addButtons(QDialog& dialog, QFormLayout& form, QPushButton*& ok, QPushButton*& cancel);

// True when name may be used: no refuse given, or refuse has nothing against
// it; otherwise the refusal is shown.
bool nameAccepted(Prompts& prompts, const RefuseName& refuse, const QString& name);

} // namespace ListEntryForm
