// Input on demand: the sound engine captures from the default input only
// while someone listens, in blocks of 10 ms or less, off the GUI thread. A
// private sound server plays a known signal into a null sink whose monitor,
// remapped, is the default source; what arrives must be that signal (under
// PipeWire, when its graph falls behind, most of it in order). A missing
// input device gives one German line and changes nothing else.
// Built beside the program, where the sound module is found.
#include "caught_stderr.h"
#include "platform/sound_output.h"
#include "sound_server.h"

#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

constexpr int kRate = 48000;

// One second of noise that repeats nowhere within it: its correlation with
// itself peaks at one lag only.
std::vector<float> knownSignal()
{
    std::vector<float> signal(kRate);
    std::uint32_t state = 12345;
    for (float &s : signal) {
        state = state * 1664525u + 1013904223u;
        s = 0.5f * (float(state >> 8) / float(1u << 24) * 2.0f - 1.0f);
    }
    return signal;
}

// Plays samples into the server's null sink from a process of its own.
bool playInto(const SoundServer &server, const std::vector<float> &samples, QProcess &player)
{
    QByteArray bytes(kRate / 5 * 2, 0); // a moment of silence first
    for (float s : samples) {
        const auto v = qint16(std::lround(s * 32767.0f));
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    player.start("pacat", {"-s", server.address(), "-d", "recorded", "--playback", "--raw",
                           "--format=s16le", "--rate=48000", "--channels=1", "--latency-msec=200"});
    if (!player.waitForStarted())
        return false;
    player.write(bytes);
    player.closeWriteChannel();
    return true;
}

// The normalised correlation of `length` samples of `heard` from `at` with
// as many of `known` from `from`.
double correlation(const std::vector<float> &heard, std::size_t at, const std::vector<float> &known,
                   std::size_t from, std::size_t length)
{
    double dot = 0, energy = 0, knownEnergy = 0;
    for (std::size_t i = 0; i < length; ++i) {
        dot += double(heard[at + i]) * known[from + i];
        energy += double(heard[at + i]) * heard[at + i];
        knownEnergy += double(known[from + i]) * known[from + i];
    }
    return energy > 0 ? dot / std::sqrt(energy * knownEnergy) : 0.0;
}

// The normalised correlation of `known` with `heard` where they line up
// best, found by the known signal's first 2 048 samples alone.
double bestMatch(const std::vector<float> &heard, const std::vector<float> &known)
{
    std::size_t bestLag = 0;
    double best = -1;
    for (std::size_t lag = 0; lag + known.size() <= heard.size(); ++lag)
        if (const double c = correlation(heard, lag, known, 0, 2048); c > best)
            std::tie(best, bestLag) = std::pair(c, lag);
    return best < 0 ? 0.0 : correlation(heard, bestLag, known, 0, known.size());
}

// Where each 10 ms piece of `known` was found whole in `heard` (correlation
// above 0.99), as the offset of `heard` against `known` there; none where it
// was not. The first 48 samples sort out all but the right places.
std::vector<std::optional<std::ptrdiff_t>> piecesFound(const std::vector<float> &heard,
                                                       const std::vector<float> &known)
{
    constexpr std::size_t kPiece = kRate / 100;
    std::vector<std::optional<std::ptrdiff_t>> offsets;
    for (std::size_t from = 0; from + kPiece <= known.size(); from += kPiece) {
        std::optional<std::ptrdiff_t> offset;
        for (std::size_t at = 0; at + kPiece <= heard.size() && !offset; ++at)
            if (correlation(heard, at, known, from, 48) > 0.9 &&
                correlation(heard, at, known, from, kPiece) > 0.99)
                offset = std::ptrdiff_t(at) - std::ptrdiff_t(from);
        offsets.push_back(offset);
    }
    return offsets;
}

// What the consumer was handed, from the engine's thread.
struct Captured
{
    std::mutex lock;
    std::vector<float> samples;
    std::size_t longestBlock = 0;
    int rate = 0;
    bool onGuiThread = false;
};

} // namespace

class SoundInputTest : public QObject
{
    Q_OBJECT

private slots:
    void capturesWhatIsPlayed()
    {
        SoundServer server;
        QVERIFY2(server.start(QStringLiteral("microphone")), qPrintable(server.log()));
        qputenv("PULSE_SERVER", server.address().toUtf8());
        // A recording of the sink at a short latency keeps the null sink
        // rendering in real time, not seconds ahead.
        Recorder recorder;
        QVERIFY(recorder.start(server));
        SoundOutput sound;

        // A sound played opens no input.
        QSignalSpy started(&sound, &SoundOutput::started);
        sound.play([](int rate) { return std::vector<float>(std::size_t(rate / 10), 0.1f); });
        QVERIFY(started.wait(20000));
        QVERIFY(!server.recordsFrom());

        auto captured = std::make_shared<Captured>();
        const std::thread::id gui = std::this_thread::get_id();
        sound.listen([captured, gui](std::span<const float> block, int rate) {
            const std::scoped_lock hold(captured->lock);
            captured->samples.insert(captured->samples.end(), block.begin(), block.end());
            captured->longestBlock = std::max(captured->longestBlock, block.size());
            captured->rate = rate;
            captured->onGuiThread |= std::this_thread::get_id() == gui;
        });
        QVERIFY(QTest::qWaitFor([&] { return server.recordsFrom(); }, 20000));
        const std::vector<float> known = knownSignal();
        QProcess player;
        QVERIFY(playInto(server, known, player));
        QVERIFY(player.waitForFinished(20000));
        // Until the whole signal, which sets in louder than the sound played
        // before, and some time after it have come.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const std::scoped_lock hold(captured->lock);
                const auto &heard = captured->samples;
                const auto onset =
                    std::ranges::find_if(heard, [](float s) { return std::abs(s) > 0.3f; });
                return heard.end() - onset > std::ptrdiff_t(known.size()) + kRate / 10;
            },
            20000));
        sound.stopListening();
        QVERIFY2(QTest::qWaitFor([&] { return !server.recordsFrom(); }, 20000),
                 "the input stays open after listening stopped");

        const std::scoped_lock hold(captured->lock);
        QCOMPARE(captured->rate, kRate);
        QVERIFY(!captured->onGuiThread);
        QVERIFY2(captured->longestBlock <= std::size_t(kRate / 100),
                 qPrintable(QString::number(captured->longestBlock)));
        const double whole = bestMatch(captured->samples, known);
        qInfo("captured %zu samples; best correlation with the played signal %.4f",
              captured->samples.size(), whole);
        if (whole > 0.99)
            return;
        // PipeWire's graph, when it falls behind under load, skips whole
        // cycles of a client it could not run in time, and the Pulse protocol
        // gives that client no hole for them: the capture is then the signal
        // with cycles left out, each client's its own (a recording beside it
        // breaks elsewhere). What came must still be most of the signal, in
        // order. PulseAudio keeps what a late client has not read.
        if (SoundServer::kind() != QStringLiteral("pipewire"))
            QFAIL("the capture is not the signal played");
        const auto offsets = piecesFound(captured->samples, known);
        std::vector<std::ptrdiff_t> found;
        for (const auto &offset : offsets)
            if (offset)
                found.push_back(*offset);
        qInfo("%zu of %zu pieces of 10 ms found whole", found.size(), offsets.size());
        QVERIFY(found.size() * 4 >= offsets.size() * 3);
        const auto leaps = std::ranges::adjacent_find(
            found, [](auto a, auto b) { return std::abs(b - a) > kRate / 10; });
        QVERIFY2(leaps == found.end(), "a piece of the signal out of its place");
    }

    // No such input device: one German line, and sound still plays. Not
    // the default input in its place, as PipeWire's Pulse server would
    // have it: nothing records.
    void withoutInputDevice()
    {
        SoundServer server;
        QVERIFY2(server.start(QStringLiteral("microphone")), qPrintable(server.log()));
        qputenv("PULSE_SERVER", server.address().toUtf8());
        qputenv("PULSE_SOURCE", "no-such-device");
        CaughtStderr caught;
        {
            SoundOutput sound;
            std::atomic<bool> heard = false;
            sound.listen([&heard](std::span<const float>, int) { heard = true; });
            QVERIFY(QTest::qWaitFor([&] { return caught.text().contains("Aufnahme"); }, 20000));
            QSignalSpy started(&sound, &SoundOutput::started);
            sound.play([](int rate) { return std::vector<float>(std::size_t(rate / 10), 0.1f); });
            QVERIFY(started.wait(20000));
            QVERIFY(!heard);
            QVERIFY(!server.recordsFrom());
        }
        qunsetenv("PULSE_SOURCE");
        const QString text = caught.text();
        caught.restore();
        QCOMPARE(text,
                 QStringLiteral("Griffkompass: keine Aufnahme, keine Audioeingabe gefunden.\n"));
    }
};

QTEST_GUILESS_MAIN(SoundInputTest)

#include "sound_input_test.moc"
