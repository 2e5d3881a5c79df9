#include "app/program.h"

#include "platform/window_class.h"
#include "sound/chord_sound.h"
#include "sound/tuner.h"
#include "ui/main_window/tuner_words.h"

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
    QObject::connect(&m_mainWindow, &MainWindow::tunerOpenChanged, &m_mainWindow,
                     [this](bool open) { listen(open); });
}

Program::~Program() { listen(false); }

// The engine's thread only hands the samples over; the tuner runs on the
// analysis thread, made for the rate the device gives, and the window hears
// of it only when what it draws changes.
void Program::listen(bool on)
{
    if (!on) {
        if (!m_analysis)
            return;
        m_sound.stopListening();
        m_analysis->stop();
        m_analysis.reset();
        return;
    }
    struct Analysis
    {
        std::unique_ptr<Tuner> tuner;
        TunerDisplay shown;
    };
    auto analysis = std::make_shared<Analysis>();
    m_analysis = std::make_shared<AnalysisThread>(
        [this, analysis](std::span<const float> samples, int sampleRate) {
            if (!analysis->tuner || analysis->tuner->sampleRate() != sampleRate)
                analysis->tuner = std::make_unique<Tuner>(sampleRate);
            analysis->tuner->feed(samples);
            const std::optional<TunerReading> reading = analysis->tuner->reading();
            if (displayOf(reading) == analysis->shown)
                return;
            analysis->shown = displayOf(reading);
            QMetaObject::invokeMethod(
                &m_mainWindow, [this, reading] { m_mainWindow.showTunerReading(reading); },
                Qt::QueuedConnection);
        });
    m_sound.listen([handOff = m_analysis](std::span<const float> block, int sampleRate) {
        handOff->push(block, sampleRate);
    });
}

void Program::start()
{
    m_mainWindow.centreOnDesktop();
    setWindowClass(m_mainWindow);
    m_mainWindow.show();
}

} // namespace griffkompass
