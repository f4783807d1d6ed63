#pragma once

#include "app/RegisterCommands.h"
#include "app/RegisterFilter.h"

#include <QObject>

class RegisterView;
class SortHeaderView;
class TfrmMain;

// The register commands of the main window: delete, copy, clear, tag, tag all,
// untag all, move up and down, the title-click sort, the sort dialog, the
// filter and find. Bound to the window's menu items, toolbar buttons, grid
// pop-up menu and column titles by installRegisterCommands().
class RegisterCommandsUi : public QObject {
    Q_OBJECT
public:
    explicit RegisterCommandsUi(TfrmMain& window);

    void btnDeleteClick();
    void btnCopyClick();
    void miClearedClick();
    void miTagClick();
    void setAllTags(bool tag);
    void moveClick(RegisterCommands::Direction direction);
    void gridTitleClick(int logicalIndex);
    void btnSortClick();
    void btnFilterClick();
    void btnFindClick();

    // Captions and enabled states set when the menus open.
    void gridMenuAboutToShow();
    void toolsMenuAboutToShow();

    const RegisterFilter::Entries& filterEntries() const { return filterEntries_; }
    SortHeaderView* header() const { return header_; }

private:
    void install();
    void installHeader();
    // The view once the window has opened the database; null before.
    RegisterView* view() const;
    bool viewHasRows() const;
    const RegisterRow* selectedRow() const;
    void showError(const QString& message);
    void repaintTitles();

    TfrmMain& window_;
    SortHeaderView* header_ = nullptr;
    RegisterFilter::Entries filterEntries_;
    int findColumn_ = -1;
    QString findText_;
};

// Binds the register commands to the main window; the returned object belongs
// to the window.
RegisterCommandsUi* installRegisterCommands(TfrmMain& window);
