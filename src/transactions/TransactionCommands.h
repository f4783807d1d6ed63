#pragma once

#include "transactions/TransactionEditor.h"

#include <QString>
#include <functional>

class Database;
class Prompts;
class RegisterView;

// The main window's Add and Edit commands around the editor: they prepare the
// editor, show it, finish the row after OK, refresh the register and select
// the saved row. Showing is left to the caller, so the commands run with or
// without a window.
namespace TransactionCommands {

struct Session {
    const Database& db;
    Prompts& prompts;
    RegisterView& view;
    QString userId;
    QString fileId;
    TransactionEditor::Clock clock = {};
};

// Shows the prepared editor; true when it was closed by OK (the editor's OK
// checks passed). repeat holds the state of the Repeat box: in when shown, out
// when closed.
using ShowEditor = std::function<bool(TransactionEditor& editor, bool& repeat)>;
// Makes a row the register's current row after a refresh.
using SelectRow = std::function<void(const QString& registerId)>;

enum class AddDate {
    Today,      // "Add Transaction...", the toolbar button
    CurrentRow, // "Add Transaction Using Date...", the grid menu's "Add"
};

// Add, over and over while the Repeat flag is set after a save. The flag
// changes only when a transaction is saved. currentId is the register's
// current row (its date is used with AddDate::CurrentRow). Returns the last
// saved RegisterID, empty when nothing was saved.
QString add(Session& session, AddDate from, const QString& currentId, bool& repeatFlag,
            const ShowEditor& show, const SelectRow& select = {});

// Edit of the register's current row; nothing when the view has no rows.
// Returns the RegisterID when saved, empty otherwise.
QString edit(Session& session, const QString& currentId, const ShowEditor& show,
             const SelectRow& select = {});

} // namespace TransactionCommands
