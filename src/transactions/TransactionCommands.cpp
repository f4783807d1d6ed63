/*
 * Runs the register's add and edit commands. Each builds a TransactionEditor, prepares it with
 * startAdd or startEdit, and hands it to the caller's show callback. When that reports OK, finish
 * writes the row, the view is refreshed and the saved row is selected. The editor's ok must have
 * passed before finish runs, because it settles values that finish writes.
 */
#include "transactions/TransactionCommands.h"

#include "data/RegisterView.h"

namespace TransactionCommands {

namespace {

// The current row's date, or today when the view has no rows. A current row
// that the view no longer shows falls back to the last row, as after opening.
QDate currentRowDate(const RegisterView& view, const QString& currentId, QDate today) {
    if (view.rowCount() == 0)
        return today;
    int i = view.indexOf(currentId);
    if (i < 0)
        i = view.rowCount() - 1;
    return view.row(i).transDate;
}

// Refreshes first so that the row just written can be found when it is selected. An empty select
// is skipped, as calling an empty std::function throws.
void refreshAndSelect(Session& session, const QString& id, const SelectRow& select) {
    session.view.RefreshRegister();
    if (select)
        select(id);
}

} // namespace

QString add(Session& session, AddDate from, const QString& currentId, bool& repeatFlag,
            const ShowEditor& show, const SelectRow& select) {
    QString current = currentId;
    QString saved;
    for (;;) {
        TransactionEditor editor(session.db, session.prompts, session.userId, session.fileId);
        editor.setClock(session.clock);
        const QDate date = from == AddDate::CurrentRow
                               ? currentRowDate(session.view, current, editor.today())
                               : editor.today();
        editor.startAdd(date);
        // The callback works on a copy, so a cancelled editor leaves the caller's flag as it was.
        bool repeat = repeatFlag;
        if (!show(editor, repeat))
            return saved;
        saved = editor.finish();
        refreshAndSelect(session, saved, select);
        // With AddDate::CurrentRow the next round takes its date from the row just saved, if the
        // view shows it.
        current = saved;
        repeatFlag = repeat;
        if (!repeatFlag)
            return saved;
    }
}

QString edit(Session& session, const QString& currentId, const ShowEditor& show,
             const SelectRow& select) {
    if (session.view.rowCount() == 0)
        return {};
    TransactionEditor editor(session.db, session.prompts, session.userId, session.fileId);
    editor.setClock(session.clock);
    if (!editor.startEdit(currentId))
        return {};
    bool repeat = false;
    if (!show(editor, repeat))
        return {};
    const QString saved = editor.finish();
    refreshAndSelect(session, saved, select);
    return saved;
}

} // namespace TransactionCommands
