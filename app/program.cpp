#include "app/program.h"

#include "platform/window_class.h"
#include "sound/chord_sound.h"

namespace griffkompass {

Program::Program()
{
    QObject::connect(&m_mainWindow, &MainWindow::aboutRequested, &m_aboutBox, [this] {
        setWindowClass(m_aboutBox);
        m_aboutBox.showAbout();
    });
    // A new sound stops the one ringing; silence only stops it.
    QObject::connect(
        &m_mainWindow, &MainWindow::soundRequested, &m_sound, [this](const Strum &strum) {
            if (strum.empty()) {
                m_sound.stop();
                return;
            }
            m_sound.play([strum](int sampleRate) { return renderStrum(strum, sampleRate); });
        });
}

void Program::start()
{
    m_mainWindow.centreOnDesktop();
    setWindowClass(m_mainWindow);
    m_mainWindow.show();
}

} // namespace griffkompass
