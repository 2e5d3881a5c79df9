#pragma once

#include "platform/sound_output.h"
#include "sound/analysis_thread.h"
#include "ui/about_box/about_box.h"
#include "ui/main_window/main_window.h"

#include <memory>

namespace griffkompass {

// The program's two windows, made in start-up order and wired together: the
// main window first, then the about box, hidden. Both live until the end.
// What the main window asks to hear goes to the desktop's audio device; what
// the microphone hears while the window listens goes to the tuner or the
// chord check.
class Program
{
public:
    Program();
    // Stops listening before the windows go.
    ~Program();

    // Centres the main window on the desktop and shows it.
    void start();

    MainWindow &mainWindow() { return m_mainWindow; }
    AboutBox &aboutBox() { return m_aboutBox; }
    SoundOutput &sound() { return m_sound; }

private:
    void listen(MainWindow::Listener listener);

    SoundOutput m_sound;
    // While the window listens: where the captured samples are analysed, and
    // what the results are posted to (gone, with what is still posted, when
    // listening ends).
    std::shared_ptr<AnalysisThread> m_analysis;
    std::unique_ptr<QObject> m_listening;
    MainWindow m_mainWindow;
    AboutBox m_aboutBox{&m_mainWindow};
};

} // namespace griffkompass
