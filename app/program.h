#pragma once

#include "ui/about_box/about_box.h"
#include "ui/main_window/main_window.h"

namespace griffkompass {

// The program's two windows, made in start-up order and wired together: the
// main window first, then the about box, hidden. Both live until the end.
class Program
{
public:
    Program();

    // Centres the main window on the desktop and shows it.
    void start();

    MainWindow &mainWindow() { return m_mainWindow; }
    AboutBox &aboutBox() { return m_aboutBox; }

private:
    MainWindow m_mainWindow;
    AboutBox m_aboutBox{&m_mainWindow};
};

} // namespace griffkompass
