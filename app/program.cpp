#include "app/program.h"

#include "platform/window_class.h"
#include "sound/chord_check.h"
#include "sound/chord_sound.h"
#include "sound/tuner.h"
#include "ui/main_window/tuner_words.h"

#include <cstdio>
#include <stdexcept>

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
    // So that a click's first sound need not wait, after the release, for
    // the server to set up the output.
    QObject::connect(&m_mainWindow, &MainWindow::soundAhead, &m_sound, &SoundOutput::prepare);
    QObject::connect(&m_mainWindow, &MainWindow::listenerChanged, &m_mainWindow,
                     [this](MainWindow::Listener listener) { listen(listener); });
}

Program::~Program() { listen(MainWindow::Listener::None); }

namespace {

using Analyse = AnalysisThread::Analyse;

// The tuner, made for the rate the device gives; the window hears of it only
// when what it draws changes.
Analyse tunerAnalysis(std::function<void(std::optional<TunerReading>)> post)
{
    struct Analysis
    {
        std::unique_ptr<Tuner> tuner;
        TunerDisplay shown;
    };
    auto analysis = std::make_shared<Analysis>();
    return [analysis, post = std::move(post)](std::span<const float> samples, int sampleRate) {
        if (!analysis->tuner || analysis->tuner->sampleRate() != sampleRate)
            analysis->tuner = std::make_unique<Tuner>(sampleRate);
        analysis->tuner->feed(samples);
        const std::optional<TunerReading> reading = analysis->tuner->reading();
        if (displayOf(reading) == analysis->shown)
            return;
        analysis->shown = displayOf(reading);
        post(reading);
    };
}

// One ChordCheck, made for the rate the device gives, whose one verdict goes
// to `post`.
Analyse checkAnalysis(CheckTargets targets, std::function<void(ChordVerdict)> post)
{
    struct Analysis
    {
        CheckTargets targets;
        std::unique_ptr<ChordCheck> check;
        int rate = 0;
    };
    auto analysis = std::make_shared<Analysis>(Analysis{std::move(targets), nullptr, 0});
    return [analysis, post = std::move(post)](std::span<const float> samples, int sampleRate) {
        if (analysis->rate != sampleRate) {
            analysis->rate = sampleRate;
            analysis->check.reset();
            // A device too coarse to judge by (a headset's 8 kHz) leaves the
            // check listening without a verdict, until the learner ends it.
            try {
                analysis->check = std::make_unique<ChordCheck>(
                    analysis->targets.asked, analysis->targets.related, sampleRate);
            } catch (const std::invalid_argument &) {
            }
        }
        if (!analysis->check)
            return;
        if (const std::optional<ChordVerdict> verdict = analysis->check->feed(samples))
            post(*verdict);
    };
}

} // namespace

// One listener at a time: the old one's analysis ends, and what it posted
// with it, before the microphone serves the new one. The engine's thread only
// hands the samples over; the analysis runs on a thread of its own.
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
    m_listening = std::make_unique<QObject>();
    const auto toWindow = [receiver = m_listening.get()](auto show) {
        QMetaObject::invokeMethod(receiver, std::move(show), Qt::QueuedConnection);
    };
    switch (listener) {
    case MainWindow::Listener::None: break;
    case MainWindow::Listener::Tuner:
        m_analysis = std::make_shared<AnalysisThread>(
            tunerAnalysis([this, toWindow](std::optional<TunerReading> reading) {
                toWindow([this, reading] { m_mainWindow.showTunerReading(reading); });
            }));
        break;
    case MainWindow::Listener::Check: {
        const std::optional<CheckTargets> targets = m_mainWindow.checkTargets();
        if (!targets)
            return;
        m_analysis = std::make_shared<AnalysisThread>(
            checkAnalysis(*targets, [this, toWindow](ChordVerdict verdict) {
                toWindow([this, verdict] { m_mainWindow.showVerdict(verdict); });
            }));
        break;
    }
    }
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
