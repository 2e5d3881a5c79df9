#include "program.h"

namespace griffkompass {

Program::Program()
{
    QObject::connect(&m_mainWindow, &MainWindow::aboutRequested, &m_aboutBox, &AboutBox::showAbout);
}

void Program::start()
{
    m_mainWindow.centreOnDesktop();
    m_mainWindow.show();
}

} // namespace griffkompass
