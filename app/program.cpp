#include "app/program.h"

#include "platform/window_class.h"

namespace griffkompass {

Program::Program()
{
    QObject::connect(&m_mainWindow, &MainWindow::aboutRequested, &m_aboutBox, [this] {
        setWindowClass(m_aboutBox);
        m_aboutBox.showAbout();
    });
}

void Program::start()
{
    m_mainWindow.centreOnDesktop();
    setWindowClass(m_mainWindow);
    m_mainWindow.show();
}

} // namespace griffkompass
