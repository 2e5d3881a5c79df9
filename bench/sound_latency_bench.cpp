// Click to sound, measured where it is heard: the time from a click on the
// chord's name (the real program on the X display, clicked by xdotool) until
// the strum's first sample plays, against plain clients timed the same way in
// the same run: pacat with a 5 ms buffer, kept running and written to; paplay,
// started for each sound; and a 5 ms client of the bench's own.
//
// Where it is heard: the sound server's default sink is a null sink (as
// end_to_end/sound-server makes it), whose monitor this bench records through
// the client library itself, and each recorded sample gets the moment it
// plays: now, minus the recording's latency as pa_stream_get_latency reports
// it for the first sample not yet read, plus the sample's place after that
// one. A null sink renders ahead of real time, by as much as it holds, so a
// sample's arrival in the monitor says little by itself; but PulseAudio
// reports that lead as the monitor's latency, negative (captured before it
// plays), and the recording's latency includes it. PipeWire's null sink takes
// each cycle's samples as its clock reaches them and its monitor hands them
// on in the same cycle, so there a sample is found at most one cycle (a few
// milliseconds with a 5 ms client running) before it would play. All moments
// are the steady clock's, which is the machine's monotonic clock in every
// process. The bench's own client checks the method: it also takes the
// server's word for its own stream (the moment it wrote the sound, plus
// pa_stream_get_latency then, less the sound's length), and a row shows how
// far that falls from the monitor's moment; another row does the same for
// the program's own word, where it tells it. Under PulseAudio the server's
// word and the monitor agree within a millisecond or two; PipeWire's Pulse
// server tells its streams 5 to 10 ms less than the monitor shows, and since
// a sample cannot play before the sink has taken it, the monitor's moment is
// the one to trust.
//
// Under PipeWire, with the machine loaded, the monitor's moments have been
// seen to jump by tens of milliseconds in the middle of a run, every client
// alike (the server's word for its streams did not move): the rows less the
// floor of the same round, moments apart, keep their meaning across such a
// jump.
//
// A click's moment is when xdotool, having sent the button's release (a
// click sounds on release), has ended: the figures err short by xdotool's
// exit. Each sound is started in silence, after the one before has died away
// (seconds apart, far beyond the double-click time), and found as the first
// sample above -60 dB. Each click is followed, while its strum rings, by
// another: the new strum cannot be told apart in the monitor, so the
// program's own word says when it plays, checked against the monitor by the
// row for the sounds that can be.
//
//   sound_latency_bench PROGRAM STARTS CLICKS [HOLD_MS]
// starts PROGRAM STARTS times on the display, and clicks the chord's name
// once after each start and CLICKS times more in all; the plain clients play
// once before each click. Each click holds the button down for HOLD_MS
// (none by default; a person's click holds it for about 100 ms, during which
// the program readies its output). Needs PULSE_SERVER and DISPLAY; prints the table's
// rows (and every figure on stderr where GRIFFKOMPASS_BENCH_RAW is set).
#include "pulse_connection.h"

#include <pulse/pulseaudio.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = griffkompass::bench::PulseConnection::kRate; // the streams' rate
constexpr float kThreshold = 1e-3f;

double seconds(Clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}
double now() { return seconds(Clock::now()); }

// A stream's latency as the server reports it, in seconds; negative where a
// recording holds samples before they play.
double latencyOf(pa_stream *s)
{
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(s, &usec, &negative) < 0)
        return NAN;
    return (negative ? -1.0 : 1.0) * double(usec) / 1e6;
}

// A 440 Hz square wave at half scale, 100 ms: loud from its first sample.
std::vector<float> tone()
{
    std::vector<float> out(kRate / 10);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = (i * 440 * 2 / kRate) % 2 ? -0.5f : 0.5f;
    return out;
}

using Server = griffkompass::bench::PulseConnection;

// The default sink's monitor, each sample given the moment it plays.
class Monitor
{
public:
    bool start(Server &server)
    {
        Server::Lock lock(server.loop());
        m_stream = server.stream("monitor");
        pa_stream_set_read_callback(
            m_stream,
            [](pa_stream *, std::size_t, void *self) { static_cast<Monitor *>(self)->read(); },
            this);
        const auto bytes = std::uint32_t(kRate / 1000 * sizeof(float)); // 1 ms
        const pa_buffer_attr attr{std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1),
                                  std::uint32_t(-1), bytes};
        const auto flags = pa_stream_flags_t(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_record(m_stream, "@DEFAULT_MONITOR@", &attr, flags) < 0)
            return false;
        return server.ready(m_stream);
    }

    // Waits until nothing has sounded for 300 ms, then looks for the next
    // sound.
    bool waitForSilence()
    {
        const double until = now() + 20;
        while (now() < until) {
            {
                std::lock_guard lock(m_mutex);
                if (m_silent >= std::size_t(0.3 * kRate)) {
                    m_heard.reset();
                    m_armed = true;
                    return true;
                }
            }
            QThread::msleep(5);
        }
        return false;
    }

    // The moment the next sound began to play, or nothing within 10 s.
    std::optional<double> heard()
    {
        const double until = now() + 10;
        while (now() < until) {
            {
                std::lock_guard lock(m_mutex);
                if (m_heard)
                    return m_heard;
            }
            QThread::msleep(2);
        }
        return std::nullopt;
    }

private:
    void read()
    {
        const void *data = nullptr;
        std::size_t bytes = 0;
        while (pa_stream_peek(m_stream, &data, &bytes) == 0 && bytes > 0) {
            // The first sample of what is peeked is the first not yet read.
            const double first = now() - latencyOf(m_stream);
            if (data) {
                const auto *samples = static_cast<const float *>(data);
                std::lock_guard lock(m_mutex);
                for (std::size_t i = 0; i < bytes / sizeof(float); ++i) {
                    if (std::abs(samples[i]) < kThreshold) {
                        ++m_silent;
                        continue;
                    }
                    m_silent = 0;
                    if (m_armed && !m_heard) {
                        m_heard = first + double(i) / kRate;
                        m_armed = false;
                    }
                }
            }
            pa_stream_drop(m_stream);
        }
    }

    pa_stream *m_stream = nullptr;
    std::mutex m_mutex;
    std::size_t m_silent = 0;
    bool m_armed = false;
    std::optional<double> m_heard;
};

// A plain client of the bench's own: a 5 ms stream kept running on silence,
// into which the tone goes at a moment the bench knows, with the server's
// own word for when it plays.
class OwnClient
{
public:
    bool start(Server &server)
    {
        m_loop = server.loop();
        Server::Lock lock(m_loop);
        m_stream = server.stream("own client");
        pa_stream_set_write_callback(
            m_stream,
            [](pa_stream *, std::size_t bytes, void *self) {
                static_cast<OwnClient *>(self)->write(bytes);
            },
            this);
        const auto bytes = std::uint32_t(kRate / 200 * sizeof(float)); // 5 ms
        const pa_buffer_attr attr{std::uint32_t(-1), bytes, std::uint32_t(-1), std::uint32_t(-1),
                                  std::uint32_t(-1)};
        const auto flags = pa_stream_flags_t(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            return false;
        return server.ready(m_stream);
    }

    // Plays the tone at the next request; returns the moment it was written
    // and the moment the server says its first sample plays.
    std::optional<std::pair<double, double>> play()
    {
        m_written.reset();
        m_pending = true;
        const double until = now() + 5;
        while (now() < until) {
            {
                Server::Lock lock(m_loop);
                if (m_written)
                    return m_written;
            }
            QThread::msleep(1);
        }
        return std::nullopt;
    }

private:
    void write(std::size_t bytes)
    {
        if (m_pending.exchange(false)) {
            static const std::vector<float> sound = tone();
            pa_stream_write(m_stream, sound.data(), sound.size() * sizeof(float), nullptr, 0,
                            PA_SEEK_RELATIVE);
            const double written = now();
            // The latency counts to the last sample written.
            const double plays = written + latencyOf(m_stream) - double(sound.size()) / kRate;
            m_written = std::pair(written, plays);
            return;
        }
        const std::vector<float> silence(bytes / sizeof(float));
        pa_stream_write(m_stream, silence.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE);
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_stream *m_stream = nullptr;
    std::atomic<bool> m_pending = false;
    std::optional<std::pair<double, double>> m_written;
};

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void pointAt(const QString &window, int x, int y)
{
    run("xdotool",
        {"mousemove", "--sync", "--window", window, QString::number(x), QString::number(y)});
}

// Clicks where the pointer is, holding the button down for `holdMs`;
// returns the moment the release was sent. Not xdotool's click: Debian 12's
// sleeps 100 ms after the release.
double click(int holdMs)
{
    QProcess::execute("xdotool", {"mousedown", "1"});
    if (holdMs > 0)
        QThread::msleep(holdMs);
    QProcess::execute("xdotool", {"mouseup", "1"});
    return now();
}

// Where the program tells (GRIFFKOMPASS_BENCH_SOUND) when a sound's first
// samples went to the server and the latency the server reported then: the
// moment it says the sound plays, from its latest line within a second.
std::optional<double> programsWord(QProcess &program)
{
    std::optional<double> said;
    const double until = now() + 1;
    while (!said && now() < until) {
        program.waitForReadyRead(50);
        while (program.canReadLine()) {
            long long ns = 0, us = 0;
            if (std::sscanf(program.readLine().constData(),
                            "sound started %lld ns, latency %lld us", &ns, &us) == 2 &&
                us >= 0)
                said = double(ns) / 1e9 + double(us) / 1e6;
        }
    }
    return said;
}

struct Row
{
    const char *name;
    std::vector<double> ms;
};

void print(const Row &row)
{
    std::vector<double> v = row.ms;
    if (qEnvironmentVariableIsSet("GRIFFKOMPASS_BENCH_RAW")) {
        std::fprintf(stderr, "%s:", row.name);
        for (double x : v)
            std::fprintf(stderr, " %.1f", x);
        std::fprintf(stderr, "\n");
    }
    if (v.empty()) {
        std::printf("| %s | (none) | | |\n", row.name);
        return;
    }
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) {
        return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
    };
    std::printf("| %s | %.1f ms | %.1f ms | %zu |\n", row.name, at(0.5), at(0.95), v.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: sound_latency_bench PROGRAM STARTS CLICKS [HOLD_MS]\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int starts = std::atoi(argv[2]);
    const int clicks = std::atoi(argv[3]);
    const int holdMs = argc == 5 ? std::atoi(argv[4]) : 0;
    if (starts < 1 || clicks < 0) {
        std::fprintf(stderr, "at least one start\n");
        return 2;
    }

    Server server;
    Monitor monitor;
    OwnClient own;
    if (!server.connect("sound_latency_bench") || !monitor.start(server) || !own.start(server)) {
        std::fprintf(stderr, "no sound server\n");
        return 1;
    }
    Row first{"click on the chord's name to its first sample heard, first sound after start", {}};
    Row later{"the same, later sounds", {}};
    Row pacatRow{"pacat --latency-msec=5, kept running: written to heard", {}};
    Row paplayRow{"paplay, started: start to heard", {}};
    Row ownRow{"a 5 ms client of the bench's own: written to heard", {}};
    Row check{"the same by the server's word for its stream, against the monitor", {}};
    Row firstLessFloor{"first sound after start, less pacat's in the same round", {}};
    Row laterLessFloor{"later sounds, less pacat's in the same round", {}};
    Row programCheck{"the program's sounds by its own word, against the monitor", {}};
    Row ringing{"click while a chord rings to the new strum's first sample, by the program's word",
                {}};

    const std::vector<float> sound = tone();
    const QString wav = QDir::temp().filePath("sound_latency_bench.wav");
    // paplay reads the tone from a file it is given.
    {
        FILE *f = std::fopen(qPrintable(wav), "wb");
        const auto put32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
        const auto put16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
        const auto data = std::uint32_t(sound.size() * sizeof(float));
        std::fwrite("RIFF", 1, 4, f);
        put32(36 + data);
        std::fwrite("WAVEfmt ", 1, 8, f);
        put32(16);
        put16(3); // IEEE float
        put16(1);
        put32(kRate);
        put32(kRate * 4);
        put16(4);
        put16(32);
        std::fwrite("data", 1, 4, f);
        put32(data);
        std::fwrite(sound.data(), 1, data, f);
        std::fclose(f);
    }

    QProcess pacat;
    pacat.start("pacat", {"--playback", "--latency-msec=5", "--raw", "--format=float32le",
                          "--rate=48000", "--channels=1"});
    if (!pacat.waitForStarted()) {
        std::fprintf(stderr, "pacat did not start\n");
        return 1;
    }

    const QByteArray toneBytes(reinterpret_cast<const char *>(sound.data()),
                               qsizetype(sound.size() * sizeof(float)));
    std::optional<double> floor; // pacat's figure of this round
    const auto baselines = [&] {
        floor.reset();
        if (monitor.waitForSilence()) {
            const double written = now();
            pacat.write(toneBytes);
            pacat.waitForBytesWritten();
            if (const auto heard = monitor.heard()) {
                floor = (*heard - written) * 1000;
                pacatRow.ms.push_back(*floor);
            }
        }
        if (monitor.waitForSilence()) {
            const double started = now();
            QProcess paplay;
            paplay.start("paplay", {wav});
            if (const auto heard = monitor.heard())
                paplayRow.ms.push_back((*heard - started) * 1000);
            paplay.waitForFinished();
        }
        if (monitor.waitForSilence()) {
            if (const auto written = own.play()) {
                if (const auto heard = monitor.heard()) {
                    ownRow.ms.push_back((*heard - written->first) * 1000);
                    check.ms.push_back((written->second - *heard) * 1000);
                }
            }
        }
    };

    // A first round settles the streams' timing; it is not counted.
    baselines();
    for (Row *row : {&pacatRow, &paplayRow, &ownRow, &check})
        row->ms.clear();

    const int laterPerStart = (clicks + starts - 1) / starts;
    for (int s = 0; s < starts; ++s) {
        QProcess griffkompass;
        griffkompass.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GRIFFKOMPASS_BENCH_SOUND", "1");
        griffkompass.setProcessEnvironment(env);
        griffkompass.start(program, {});
        const QString window = run("xdotool", {"search", "--sync", "--onlyvisible", "--name",
                                               "Griffkompass - Tonello System"})
                                   .split('\n')
                                   .value(0);
        if (window.isEmpty()) {
            std::fprintf(stderr, "the program's window did not show\n");
            return 1;
        }
        run("xdotool", {"windowactivate", "--sync", window});
        pointAt(window, 164, 382); // C
        click(holdMs);
        pointAt(window, 400, 52); // the chord's name
        for (int c = 0; c <= laterPerStart; ++c) {
            baselines();
            if (!monitor.waitForSilence())
                break;
            const double clicked = click(holdMs);
            if (const auto heard = monitor.heard()) {
                (c == 0 ? first : later).ms.push_back((*heard - clicked) * 1000);
                if (floor)
                    (c == 0 ? firstLessFloor : laterLessFloor)
                        .ms.push_back((*heard - clicked) * 1000 - *floor);
                if (const auto said = programsWord(griffkompass))
                    programCheck.ms.push_back((*said - *heard) * 1000);
            } else
                std::fprintf(stderr, "a click was not heard\n");
            // Once more while that strum rings, past the double-click time.
            QThread::msleep(600);
            const double again = click(holdMs);
            if (const auto said = programsWord(griffkompass))
                ringing.ms.push_back((*said - again) * 1000);
        }
        run("wmctrl", {"-i", "-c", window});
        if (!griffkompass.waitForFinished(10000))
            griffkompass.kill();
    }
    pacat.closeWriteChannel();
    pacat.waitForFinished();
    QFile::remove(wav);

    for (const Row *row : {&first, &later, &pacatRow, &paplayRow, &ownRow, &firstLessFloor,
                           &laterLessFloor, &check, &programCheck, &ringing})
        print(*row);
    return 0;
}
