#include "app/program.h"

#include "platform/window_class.h"
#include "sound/chord_check.h"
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
    QObject::connect(&m_mainWindow, &MainWindow::listenerChanged, &m_mainWindow,
                     [this](MainWindow::Listener listener) { listen(listener); });
}

Program::~Program() { listen(MainWindow::Listener::None); }

namespace {

// What the analysis thread runs for a check: one ChordCheck, made for the
// rate the device gives, whose one verdict goes to `post`.
SoundOutput::Consumer checkAnalysis(CheckTargets targets, std::function<void(ChordVerdict)> post)
{
    struct Check
    {
        CheckTargets targets;
        std::unique_ptr<ChordCheck> check;
        int rate = 0;
    };
    auto state = std::make_shared<Check>(Check{std::move(targets), nullptr, 0});
    return [state, post = std::move(post)](std::span<const float> samples, int sampleRate) {
        if (!state->check || state->rate != sampleRate) {
            state->check = std::make_unique<ChordCheck>(state->targets.asked,
                                                        state->targets.related, sampleRate);
            state->rate = sampleRate;
        }
        if (const std::optional<ChordVerdict> verdict = state->check->feed(samples))
            post(*verdict);
    };
}

} // namespace

// One listener at a time: the old one's analysis ends (and what it posted
// with it) before the microphone serves the new one. The engine's thread
// only hands the samples over; the analysis runs on a thread of its own.
void Program::listen(MainWindow::Listener listener)
{
    if (m_analysis) {
        m_sound.stopListening();
        m_analysis->stop();
        m_analysis.reset();
        m_listening.reset();
    }
    if (listener == MainWindow::Listener::None)
        return;
    const std::optional<CheckTargets> targets = m_mainWindow.checkTargets();
    if (!targets)
        return;
    m_listening = std::make_unique<QObject>();
    QObject *receiver = m_listening.get();
    m_analysis = std::make_shared<AnalysisThread>(
        checkAnalysis(*targets, [this, receiver](ChordVerdict verdict) {
            QMetaObject::invokeMethod(
                receiver, [this, verdict] { m_mainWindow.showVerdict(verdict); },
                Qt::QueuedConnection);
        }));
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
