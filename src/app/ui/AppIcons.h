#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn at run time so that they look the same on
// every desktop theme.
namespace AppIcons {

// The toolbar picture of a button: "new", "open", "print", "add", "edit",
// "delete", "user", "copy", "find", "wizard", "sort", "filter", "reoccur",
// "calculator", "help", "zoomin", "zoomout".
QIcon toolbar(const QString& name);
QIcon program();
// Status bar filter indicator: picture 0 (off) or 1 (on).
QPixmap filterIndicator(bool on);

} // namespace AppIcons
