// Gaps in a ringing chord: the program (offscreen, as first_sound_bench
// starts it) asked for a new strum every 300 ms by a click on the chord's
// name, for SECONDS, while this process records the default sink's monitor
// (a null sink's, as end_to_end/sound-server makes it). Each strum rings
// about 2.4 s, so from the first strum's onset until the last one fades a
// chord always sounds: every run of near silence (below -80 dB) of 2 ms or
// more in between is a gap, where the stream ran dry and the sink played
// silence for it. The engine's own word for the same is the count of
// underflows the server reported while a sound played.
//
// Then, recorded the same way for as long, a steady tone from a plain client
// (pacat, 80 ms buffer): the gaps the server and the recording make by
// themselves, against which the program's are read. (PipeWire, with this
// recording's short latency, runs its graph in cycles of 256 samples and
// now and then leaves one silent, whoever plays.)
//
//   sound_gap_bench SECONDS LABEL
// prints two table rows: LABEL, the clicks and the sounds started, the gaps,
// the longest near silence within the chord, and the underflows; then the
// same for the plain client's tone. Needs PULSE_SERVER and pacat; built
// beside the program, where the sound module is found.
#include "app/program.h"
#include "app/startup.h"
#include "pulse_connection.h"
#include "shown_program.h"
#include "ui/main_window/main_window_layout.h"

#include <pulse/pulseaudio.h>

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>
#include <vector>

using namespace griffkompass;

namespace {

constexpr int kRate = bench::PulseConnection::kRate; // the streams' rate
constexpr float kSounding = 0.01f;                   // -40 dB: where the chord begins and ends
constexpr float kNearSilence = 1e-4f;                // -80 dB
constexpr std::size_t kGap = kRate * 2 / 1000;       // 2 ms

// The default sink's monitor, recorded whole on a loop of its own.
class MonitorRecording
{
public:
    bool start()
    {
        if (!m_server.connect("sound_gap_bench"))
            return false;
        bench::PulseConnection::Lock lock(m_server.loop());
        return record();
    }

    ~MonitorRecording()
    {
        m_server.stop();
        if (m_stream)
            pa_stream_unref(m_stream);
    }

    // From `from` on.
    std::vector<float> samples(std::size_t from = 0)
    {
        const std::scoped_lock hold(m_lock);
        return {m_samples.begin() + std::ptrdiff_t(std::min(from, m_samples.size())),
                m_samples.end()};
    }
    std::size_t count()
    {
        const std::scoped_lock hold(m_lock);
        return m_samples.size();
    }
    // Whether the last `length` samples are all near silence.
    bool silentFor(std::size_t length)
    {
        const std::scoped_lock hold(m_lock);
        return m_samples.size() >= length &&
               std::all_of(m_samples.end() - std::ptrdiff_t(length), m_samples.end(),
                           [](float s) { return std::abs(s) < kNearSilence; });
    }
    // Stretches the server dropped from the recording, which would make
    // gaps of their own.
    std::size_t holes()
    {
        const std::scoped_lock hold(m_lock);
        return m_holes;
    }

private:
    // At a short latency, which keeps a null sink rendering in real time.
    bool record()
    {
        m_stream = m_server.stream("monitor");
        pa_stream_set_read_callback(
            m_stream,
            [](pa_stream *, std::size_t, void *self) {
                static_cast<MonitorRecording *>(self)->read();
            },
            this);
        pa_buffer_attr attr{};
        attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(kRate / 100 * sizeof(float)); // 10 ms
        if (pa_stream_connect_record(m_stream, "@DEFAULT_MONITOR@", &attr,
                                     PA_STREAM_ADJUST_LATENCY) < 0)
            return false;
        return m_server.ready(m_stream);
    }

    void read()
    {
        const void *data = nullptr;
        std::size_t bytes = 0;
        while (pa_stream_peek(m_stream, &data, &bytes) == 0 && bytes > 0) {
            const std::scoped_lock hold(m_lock);
            const auto *s = static_cast<const float *>(data);
            if (s)
                m_samples.insert(m_samples.end(), s, s + bytes / sizeof(float));
            else
                ++m_holes;
            pa_stream_drop(m_stream);
        }
    }

    bench::PulseConnection m_server;
    pa_stream *m_stream = nullptr;
    std::mutex m_lock;
    std::vector<float> m_samples;
    std::size_t m_holes = 0;
};

struct Gaps
{
    int count = 0;
    std::size_t longest = 0; // samples of the longest near silence within the chord
    double soundingS = 0;
};

// The runs of near silence between where the chord first and last sounds.
Gaps gapsIn(const std::vector<float> &recorded)
{
    const auto loud = [](float s) { return std::abs(s) >= kSounding; };
    const auto first = std::ranges::find_if(recorded, loud);
    const auto last = std::ranges::find_if(recorded.rbegin(), recorded.rend(), loud).base();
    Gaps gaps;
    if (first >= last)
        return gaps;
    gaps.soundingS = double(last - first) / kRate;
    std::size_t run = 0;
    for (auto it = first; it != last; ++it) {
        if (std::abs(*it) >= kNearSilence) {
            run = 0;
            continue;
        }
        if (++run == kGap) {
            ++gaps.count;
            if (qEnvironmentVariableIsSet("GRIFFKOMPASS_BENCH_RAW"))
                std::fprintf(stderr, "a gap %.1f ms after the first onset\n",
                             double(it - first) * 1000.0 / kRate);
        }
        gaps.longest = std::max(gaps.longest, run);
    }
    return gaps;
}

// Plays SECONDS of a 220 Hz tone through pacat and waits until it has
// ended; false when pacat did not play it.
bool playPlainTone(int seconds)
{
    QByteArray tone(qsizetype(seconds) * kRate * qsizetype(sizeof(float)), Qt::Uninitialized);
    auto *samples = reinterpret_cast<float *>(tone.data());
    for (qsizetype i = 0; i < qsizetype(seconds) * kRate; ++i)
        samples[i] = 0.3f * float(std::sin(2.0 * std::numbers::pi * 220.0 * double(i) / kRate));
    QProcess pacat;
    pacat.start("pacat", {"--playback", "--latency-msec=80", "--raw", "--format=float32le",
                          "--rate=48000", "--channels=1"});
    if (!pacat.waitForStarted())
        return false;
    pacat.write(tone);
    pacat.closeWriteChannel();
    return pacat.waitForFinished((seconds + 20) * 1000) &&
           pacat.exitStatus() == QProcess::NormalExit && pacat.exitCode() == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: sound_gap_bench SECONDS LABEL\n");
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    prepareApplication();

    MonitorRecording recording;
    if (!recording.start()) {
        std::fprintf(stderr, "no sound server\n");
        return 1;
    }
    Program program;
    if (!bench::showProgram(program))
        return 1;
    MainWindow &form = program.mainWindow();
    QWidget *root = form.findChild<QWidget *>(layout::kRootButtons[0].objectName); // C
    QWidget *name = form.findChild<QWidget *>(layout::kChordNameBox.name);
    QTest::mouseClick(root, Qt::LeftButton, {}, root->rect().center());

    int started = 0, underflows = 0, clicks = 0;
    QObject::connect(&program.sound(), &SoundOutput::started, [&] { ++started; });
    QObject::connect(&program.sound(), &SoundOutput::underflowed, [&] { ++underflows; });
    // The recording runs before the first strum.
    if (!QTest::qWaitFor([&] { return recording.count() >= kRate / 10; }, 10000)) {
        std::fprintf(stderr, "the monitor records nothing\n");
        return 1;
    }

    QTimer strums;
    strums.setTimerType(Qt::PreciseTimer);
    QObject::connect(&strums, &QTimer::timeout, [&] {
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        ++clicks;
    });
    QEventLoop striking;
    QTimer::singleShot(seconds * 1000, &striking, &QEventLoop::quit);
    strums.start(300);
    striking.exec();
    strums.stop();
    // Until the last strum has died away.
    if (!QTest::qWaitFor([&] { return started > 0 && recording.silentFor(kRate / 2); }, 20000)) {
        std::fprintf(stderr, "the chord never fell silent\n");
        return 1;
    }

    const Gaps gaps = gapsIn(recording.samples());

    const std::size_t toneFrom = recording.count();
    if (!playPlainTone(seconds)) {
        std::fprintf(stderr, "pacat did not play its tone\n");
        return 1;
    }
    if (!QTest::qWaitFor([&] { return recording.silentFor(kRate / 2); }, 20000)) {
        std::fprintf(stderr, "pacat's tone never fell silent\n");
        return 1;
    }
    const Gaps plainGaps = gapsIn(recording.samples(toneFrom));

    if (const std::size_t holes = recording.holes())
        std::fprintf(stderr, "the recording lost %zu stretches\n", holes);
    std::printf("| %s | %d, %d | %.1f s | %d | %.2f ms | %d |\n", argv[2], clicks, started,
                gaps.soundingS, gaps.count, double(gaps.longest) * 1000.0 / kRate, underflows);
    std::printf("| %s, pacat's steady tone | | %.1f s | %d | %.2f ms | |\n", argv[2],
                plainGaps.soundingS, plainGaps.count, double(plainGaps.longest) * 1000.0 / kRate);
    return 0;
}
