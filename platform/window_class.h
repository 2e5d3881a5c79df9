#pragma once

class QWidget;

namespace griffkompass {

// Gives a top-level window the program's X11 window class. Qt would take the
// class from the application name, which is the German title with an
// umlaut; a desktop shell matches windows to the desktop entry by the class.
// Creates the native window; does nothing on other platforms.
void setWindowClass(QWidget &window);

} // namespace griffkompass
