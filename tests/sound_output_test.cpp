// What the sound engine plays, recorded where it plays: a private sound
// server's null sink, whose monitor this test records. A new sound that
// replaces a ringing one, however soon, comes in without a click: the old one
// goes on where it stood and fades under the new one, with no gap and no
// jump, wherever the engine starts the new sound in what it has queued.
// (Gaps on a loaded machine over a minute are the gap bench's to count.)
// Built beside the program, where the sound module is found.
#include "caught_stderr.h"
#include "platform/sound_output.h"
#include "sound_analysis.h"
#include "sound_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

// A sine from its zero crossing, steady at `amplitude`, for `seconds`: no
// step of its own larger than its slope.
std::vector<float> sine(double hertz, double amplitude, double seconds, int rate)
{
    std::vector<float> out(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = float(amplitude * std::sin(2 * std::numbers::pi * hertz * double(i) / rate));
    return out;
}

// The largest step from one recorded sample to the next, and where.
std::pair<float, qint64> largestStep(const std::vector<float> &recorded)
{
    std::pair<float, qint64> largest{0.0f, 0};
    for (std::size_t i = 1; i < recorded.size(); ++i)
        if (const float step = std::abs(recorded[i] - recorded[i - 1]); step > largest.first)
            largest = {step, qint64(i)};
    return largest;
}

// The sockets this process holds: the engine's thread adds one as it
// connects to the server.
int socketsHeld()
{
    namespace fs = std::filesystem;
    std::error_code error;
    int count = 0;
    for (const auto &fd : fs::directory_iterator("/proc/self/fd", error))
        count += fs::read_symlink(fd.path(), error).string().starts_with("socket:");
    return count;
}

} // namespace

class SoundOutputTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SoundServer> m_server;
    std::unique_ptr<Recorder> m_recorder;

    // The server's playback streams, each as its index and whether it is
    // corked.
    using Stream = std::pair<int, bool>;
    QList<Stream> streams() const
    {
        QString json;
        QList<Stream> found;
        if (m_server->pactl({"-f", "json", "list", "sink-inputs"}, &json))
            for (const QJsonValue &v : QJsonDocument::fromJson(json.toUtf8()).array())
                found << Stream{v.toObject().value("index").toInt(-1),
                                v.toObject().value("corked").toBool()};
        return found;
    }

private slots:
    // Each test plays to a server of its own, whose monitor is recorded.
    void init()
    {
        m_server = std::make_unique<SoundServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->log()));
        qputenv("PULSE_SERVER", m_server->address().toUtf8());
        m_recorder = std::make_unique<Recorder>();
        QVERIFY(m_recorder->start(*m_server));
    }
    void cleanup()
    {
        m_recorder.reset();
        m_server.reset();
    }

    // Sounds replaced one after another while they ring, a few times each
    // time the engine has settled: a 50 Hz sine by a 70 Hz one and back.
    // Each changes by at most 0.005 from sample to sample, the fade by 0.5 /
    // 240 more; a click, a gap or a sound cut off where it stood changes by
    // far more.
    void replacedSoundsJoinWithoutClicks()
    {
        Recorder &recorder = *m_recorder;
        SoundOutput sound;
        QSignalSpy started(&sound, &SoundOutput::started);

        constexpr int kRate = Recorder::kRate;
        const qint64 from = recorder.samples();
        for (int i = 0; i < 6; ++i) {
            const double hertz = i % 2 ? 70 : 50;
            sound.play([hertz](int rate) { return sine(hertz, 0.5, 3, rate); });
            QVERIFY(started.wait(20000));
            QVERIFY(recorder.waitForSound(from));
            // Some 200 ms of it, as the recording tells.
            const qint64 now = recorder.samples();
            QVERIFY(recorder.waitFor(now + kRate / 5));
        }
        sound.stop();
        // Until it has faded out and a moment of silence has followed.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto tail =
                    recorder.between(recorder.samples() - kRate / 10, recorder.samples());
                return std::ranges::all_of(tail, [](float s) { return s == 0.0f; });
            },
            20000));

        std::vector<float> heard = recorder.between(from, recorder.samples());
        const auto loud = [](float s) { return std::abs(s) > 0.01f; };
        const auto first = std::ranges::find_if(heard, loud);
        const auto last = std::ranges::find_if(heard.rbegin(), heard.rend(), loud).base();
        QVERIFY(first < last);
        const std::vector<float> sounding(first, last);
        QVERIFY2(sounding.size() > std::size_t(kRate),
                 qPrintable(QString::number(sounding.size())));
        const long gap = firstGap(sounding, kRate);
        QVERIFY2(gap < 0,
                 qPrintable(QStringLiteral("a gap at %1 ms").arg(double(gap) * 1000 / kRate)));
        const auto [step, at] = largestStep(sounding);
        QVERIFY2(
            step < 0.02f,
            qPrintable(
                QStringLiteral("a step of %1 at %2 ms").arg(step).arg(double(at) * 1000 / kRate)));
    }

    // Readied ahead of a sound, the output waits corked, so that it plays
    // nothing and keeps no device awake; the sound then plays from it. A
    // sound that replaces it soon after comes in ahead of what is queued: the
    // stream's clock runs true from the start, though it stood still while
    // corked.
    void aReadiedOutputWaitsCorkedThenPlays()
    {
        Recorder &recorder = *m_recorder;
        SoundOutput sound;
        QSignalSpy started(&sound, &SoundOutput::started);

        const qint64 from = recorder.samples();
        sound.prepare();
        QList<Stream> readied;
        QVERIFY(QTest::qWaitFor(
            [&] {
                readied = streams();
                return readied.size() == 1 && readied[0].second;
            },
            20000));
        QVERIFY(recorder.waitFor(recorder.samples() + Recorder::kRate / 5));
        const std::vector<float> before = recorder.between(from, recorder.samples());
        QVERIFY(std::ranges::all_of(before, [](float s) { return s == 0.0f; }));

        // Long enough to be still playing when the server is asked again.
        sound.play([](int rate) { return sine(50, 0.5, 5, rate); });
        QVERIFY(started.wait(20000));
        QVERIFY(recorder.waitForSound(from));
        QCOMPARE(streams(), QList<Stream>{Stream(readied[0].first, false)});

        QVERIFY(recorder.waitFor(recorder.samples() + Recorder::kRate / 5));
        sound.play([](int rate) { return sine(70, 0.5, 1, rate); });
        QVERIFY(started.wait(20000));
        const qint64 latencyUs = started[1][1].toLongLong(), bufferUs = started[1][2].toLongLong();
        QVERIFY2(
            latencyUs > 0 && latencyUs < bufferUs / 2,
            qPrintable(
                QStringLiteral("%1 us behind a buffer of %2 us").arg(latencyUs).arg(bufferUs)));
    }

    // A readied output whose server goes while nothing sounds goes unheard:
    // no line says that nothing sounds, and the next sound plays from the
    // server that has come back meanwhile.
    void aReadiedOutputLostInSilenceIsNotTold()
    {
        CaughtStderr caught;
        {
            SoundOutput sound;
            QSignalSpy started(&sound, &SoundOutput::started);
            sound.prepare();
            QVERIFY(QTest::qWaitFor([&] { return streams().size() == 1; }, 20000));
            m_recorder.reset();
            QVERIFY2(m_server->restart(), qPrintable(m_server->log()));
            m_recorder = std::make_unique<Recorder>();
            QVERIFY(m_recorder->start(*m_server));

            const qint64 from = m_recorder->samples();
            sound.play([](int rate) { return sine(50, 0.5, 1, rate); });
            QVERIFY(started.wait(20000));
            QVERIFY(m_recorder->waitForSound(from));
        } // the engine's thread is joined
        caught.restore();
        QVERIFY2(!caught.text().contains("kein Ton"), qPrintable(caught.text()));
    }

    // A sound asked for while the server does not answer, and stopped
    // before it does, stays unheard once it answers.
    void aSoundStoppedBeforeTheServerAnswersStaysUnheard()
    {
        Recorder &recorder = *m_recorder;
        SoundOutput sound;
        QSignalSpy started(&sound, &SoundOutput::started);
        const int sockets = socketsHeld();
        m_server->freeze();
        sound.play([](int rate) { return sine(50, 0.5, 3, rate); });
        // The engine has taken the sound and waits for the server.
        QVERIFY(QTest::qWaitFor([&] { return socketsHeld() > sockets; }, 20000));
        sound.stop();
        const qint64 from = recorder.samples();
        m_server->thaw();

        // Readied once the server answers, and half a second more.
        sound.prepare();
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QList<Stream> found = streams();
                return found.size() == 1 && found[0].second;
            },
            20000));
        QVERIFY(recorder.waitFor(recorder.samples() + Recorder::kRate / 2));
        const std::vector<float> heard = recorder.between(from, recorder.samples());
        QVERIFY(std::ranges::all_of(heard, [](float s) { return s == 0.0f; }));
        QCOMPARE(started.count(), 0);
    }
};

QTEST_GUILESS_MAIN(SoundOutputTest)

#include "sound_output_test.moc"
