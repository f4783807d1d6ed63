#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures: the desktop theme's standard icon where it has one,
// else our own, drawn at run time at the size and density asked for.
namespace AppIcons {

// The toolbar picture of a button: "new", "open", "print", "add", "edit",
// "delete", "user", "copy", "find", "wizard", "sort", "filter", "reoccur",
// "calculator", "help", "zoomin", "zoomout".
QIcon toolbar(const QString& name);
// Our own drawing of a toolbar picture, whatever the theme holds.
QIcon drawn(const QString& name);
// The program's icon: the theme's "ledgerine" when installed, else the one
// built into the program.
QIcon program();
QIcon builtInProgram();
// Status bar filter indicator: picture 0 (off) or 1 (on).
QPixmap filterIndicator(bool on);

} // namespace AppIcons
