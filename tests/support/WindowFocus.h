#pragma once

#include <QApplication>
#include <QWidget>

// Shows a top-level window and makes it the active one, as a click on it
// would; focus events then follow as they do for a user.
inline bool activateWindow(QWidget& window) {
    window.show();
    window.activateWindow();
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
        QApplication::processEvents();
    return window.isActiveWindow();
}
