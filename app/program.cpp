#include "app/program.h"

#include "platform/window_class.h"
#include "sound/chord_sound.h"

#include <cstdio>

namespace griffkompass {

Program::Program()
{
    QObject::connect(&m_mainWindow, &MainWindow::aboutRequested, &m_aboutBox, [this] {
        setWindowClass(m_aboutBox);
        m_aboutBox.showAbout();
    });
    // For the benchmarks: when each sound's first samples went to the sound
    // server, on the steady clock, and how long the server said they would
    // take to the device.
    if (qEnvironmentVariableIsSet("GRIFFKOMPASS_BENCH_SOUND"))
        QObject::connect(&m_sound, &SoundOutput::started,
                         [](qint64 writtenNs, qint64 latencyUs, qint64 bufferUs) {
                             std::printf("sound started %lld ns, latency %lld us, buffer %lld us\n",
                                         writtenNs, latencyUs, bufferUs);
                             std::fflush(stdout);
                         });
    // A new sound replaces the one ringing; silence only stops it. The strum
    // is rendered on the sound engine's thread.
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
