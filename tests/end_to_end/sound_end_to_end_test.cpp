// The chord heard: the built program under a real X server plays into a
// private sound server's null sink, whose monitor is recorded and searched
// for the chord's notes. Then the program without a sound server, and with
// one that dies while a chord rings: nothing sounds, one line says so, and
// the window goes on. Run through end_to_end/with-desktop.
#include "desktop_tools.h"
#include "sound_analysis.h"
#include "sound_server.h"
#include "ui/fretboard/fretboard_geometry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>
#include <utility>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

constexpr int kRate = 48000;
const QString kMainTitle = QStringLiteral(" Griffkompass - Tonello System");
const QPoint kChordName{400, 52};
const QPoint kRestingPlace{490, 120};

struct Note
{
    QString name;
    double frequency;
};
using Notes = QList<Note>;

float loudest(const std::vector<float> &samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

// The peaks of a spectrum that stand above everything within half a
// semitone, strongest first.
QList<Spectrum::Peak> strongestPeaks(const Spectrum &spectrum, double low, double high)
{
    QList<Spectrum::Peak> peaks;
    for (double f = low; f < high; f *= std::exp2(5.0 / 1200.0)) {
        const auto peak = spectrum.peakNear(f, 50.0);
        if (peak && std::abs(centsBetween(peak->frequency, f)) < 5.0 &&
            (peaks.isEmpty() ||
             std::abs(centsBetween(peak->frequency, peaks.last().frequency)) > 1.0))
            peaks << *peak;
    }
    std::ranges::sort(peaks,
                      [](const auto &a, const auto &b) { return a.magnitude > b.magnitude; });
    return peaks;
}

} // namespace

class SoundEndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QProcess m_program;
    QString m_window;
    QString m_errors;
    desktop::SpacedClicks m_clicks;

    bool startProgram(const QString &soundServer)
    {
        m_errors.clear();
        const QList<std::pair<QString, QString>> env{{"XDG_CONFIG_HOME", m_config.path()},
                                                     {"PULSE_SERVER", soundServer}};
        if (!desktop::startProgram(m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM), env,
                                   QProcess::SeparateChannels))
            return false;
        m_window = desktop::findWindow(kMainTitle);
        desktop::run("xdotool", {"windowactivate", "--sync", m_window});
        return !m_window.isEmpty();
    }

    // Closes the window as a user does; the program must end by itself, and
    // cleanly, also after it has played. Returns what it wrote to stderr.
    QString closeProgram()
    {
        desktop::run("wmctrl", {"-i", "-c", m_window});
        if (!m_program.waitForFinished(10000)) {
            desktop::stopProgram(m_program);
            return QStringLiteral("(did not end when its window was closed)");
        }
        const QString errors = errorsSoFar();
        m_errors.clear();
        if (m_program.exitStatus() != QProcess::NormalExit || m_program.exitCode() != 0)
            return errors + QStringLiteral("(ended with %1)").arg(m_program.exitCode());
        return errors;
    }

    // What the program wrote to stderr since it started.
    QString errorsSoFar()
    {
        m_errors += QString::fromUtf8(m_program.readAllStandardError());
        return m_errors;
    }

    // The pointer rests after each click on the window's own grey.
    void click(QPoint at, int holdMs = 0) { m_clicks.click(m_window, at, kRestingPlace, holdMs); }

    // Waits until the recording has been silent for half a second.
    static bool waitForSilence(Recorder &recorder)
    {
        for (int i = 0; i < 100; ++i) {
            const qint64 now = recorder.samples();
            if (!recorder.waitFor(now + kRate / 2))
                return false;
            if (loudest(recorder.between(now, now + kRate / 2)) == 0.0f)
                return true;
        }
        return false;
    }

    // The name box shows something in this colour: the window still answers.
    bool nameShows(QRgb colour)
    {
        const QRect client = desktop::clientRect(m_window);
        const QRect name(client.topLeft() + QPoint(344, 24), QSize(121, 57));
        const auto holds = [&](const QImage &shot) {
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) == colour)
                        return true;
            return false;
        };
        return holds(desktop::waitForScreen(name, holds));
    }

private slots:
    // A test that failed halfway leaves no program behind for the next.
    void cleanup() { desktop::stopProgram(m_program); }

    void chordsSoundTheirNotesInStrumOrder_data()
    {
        QTest::addColumn<char>("root");
        QTest::addColumn<Notes>("notes"); // lowest string first
        // C: A in fret 3, d in fret 2, g open, h in fret 1, e' open; E is "(X)".
        QTest::newRow("C") << 'C'
                           << Notes{{"C3", hertz(48)},
                                    {"E3", hertz(52)},
                                    {"G3", hertz(55)},
                                    {"C4", hertz(60)},
                                    {"E4", hertz(64)}};
        // F: d in fret 3, g in fret 2, h and e' under the barre in fret 1.
        QTest::newRow("F") << 'F'
                           << Notes{{"F3", hertz(53)},
                                    {"A3", hertz(57)},
                                    {"C4", hertz(60)},
                                    {"F4", hertz(65)}};
        // H: A in fret 2, d, g and h in fret 4; E and e' are "X".
        QTest::newRow("H") << 'H'
                           << Notes{{"H2", hertz(47)},
                                    {"Fis3", hertz(54)},
                                    {"H3", hertz(59)},
                                    {"Dis4", hertz(63)}};
    }

    void chordsSoundTheirNotesInStrumOrder()
    {
        QFETCH(char, root);
        QFETCH(Notes, notes);
        // They judge gaps, so they run apart, when no busy test runs beside them.
        if (qEnvironmentVariableIsSet("GRIFFKOMPASS_CHORDS_APART"))
            QSKIP("the chords run apart");
        SoundServer server;
        QVERIFY2(server.start(), qPrintable(server.log()));
        Recorder recorder;
        QVERIFY(recorder.start(server));
        QVERIFY(startProgram(server.address()));

        click(desktop::rootButton(root));
        // A gap, where the stream ran dry, would smear every peak below.
        // PipeWire's private server here now and then leaves a cycle of its
        // graph silent for every client (a plain pacat's tone has about as
        // many such gaps): under it a chord with a gap is played once more,
        // and a gap in both fails. Under PulseAudio the first fails.
        const int plays = SoundServer::kind() == QStringLiteral("pipewire") ? 2 : 1;
        std::vector<float> sound;
        double gapAt = -1;
        for (int play = 1; play <= plays; ++play) {
            QVERIFY(waitForSilence(recorder));
            const qint64 clicked = recorder.samples();
            click(kChordName);
            QVERIFY(recorder.waitFor(clicked + 4 * kRate));
            sound = recorder.between(clicked, clicked + 4 * kRate);
            const auto start = std::ranges::find_if(sound, [](float s) { return s != 0.0f; });
            QVERIFY2(start != sound.end(), "nothing was recorded");
            sound.erase(sound.begin(), start);
            sound.resize(std::size_t(2.4 * kRate));
            gapAt = double(firstGap(sound, kRate)) * 1000 / kRate;
            if (gapAt < 0)
                break;
            qInfo("%c: a gap at %.2f ms in play %d", root, gapAt, play);
        }
        QVERIFY2(gapAt < 0, qPrintable(QStringLiteral("the chord has a gap at %1 ms").arg(gapAt)));

        const Spectrum spectrum(sound, kRate);
        const QList<Spectrum::Peak> peaks = strongestPeaks(spectrum, 70.0, 1000.0);
        QStringList seen;
        for (const auto &peak : peaks.first(std::min<qsizetype>(peaks.size(), 8)))
            seen << QStringLiteral("%1 Hz (%2 dB)")
                        .arg(peak.frequency, 0, 'f', 2)
                        .arg(20 * std::log10(peak.magnitude / peaks.first().magnitude), 0, 'f', 1);
        qInfo("%c: strongest peaks %s", root, qPrintable(seen.join(", ")));
        // The chord's notes are its strongest peaks, each within 5 cents.
        QVERIFY(peaks.size() >= notes.size());
        for (qsizetype i = 0; i < notes.size(); ++i) {
            const auto match = std::ranges::find_if(notes, [&](const Note &n) {
                return std::abs(centsBetween(peaks[i].frequency, n.frequency)) < 5.0;
            });
            QVERIFY2(match != notes.end(),
                     qPrintable(QStringLiteral("peak %1 at %2 Hz is none of the chord's notes")
                                    .arg(i + 1)
                                    .arg(peaks[i].frequency)));
        }
        // Struck from the lowest string up. A note at a whole multiple of a
        // lower one (an octave, an octave and a fifth) shares its band with
        // that one's overtone, which rings from the lower string's stroke:
        // only the others are timed.
        double before = -1.0;
        for (qsizetype i = 0; i < notes.size(); ++i) {
            const bool overtone =
                std::any_of(notes.begin(), notes.begin() + i, [&](const Note &low) {
                    const double ratio = notes[i].frequency / low.frequency;
                    return std::abs(centsBetween(ratio, std::round(ratio))) < 10.0;
                });
            if (overtone)
                continue;
            const double onset = onsetOf(sound, kRate, notes[i].frequency);
            QVERIFY2(onset > before,
                     qPrintable(notes[i].name + " sets in before the strings below it"));
            before = onset;
        }
        QVERIFY(closeProgram().isEmpty());
    }

    // After F, the A string is "(X)": its line names it and nothing sounds;
    // the d string then sounds F3, so the silence was the program's.
    void mutedStringSoundsNothing()
    {
        SoundServer server;
        QVERIFY2(server.start(), qPrintable(server.log()));
        Recorder recorder;
        QVERIFY(recorder.start(server));
        QVERIFY(startProgram(server.address()));

        click(desktop::rootButton('F'));
        QVERIFY(waitForSilence(recorder));
        const qint64 muted = recorder.samples();
        click(board::stringLine(5).center());
        QVERIFY(recorder.waitFor(muted + kRate * 3 / 2));
        const qint64 sounding = recorder.samples();
        click(board::stringLine(4).center());
        QVERIFY(recorder.waitFor(sounding + 3 * kRate));

        QCOMPARE(loudest(recorder.between(muted, sounding)), 0.0f);
        const std::vector<float> d = recorder.between(sounding, sounding + 3 * kRate);
        const auto peaks = strongestPeaks(Spectrum(d, kRate), 70.0, 1000.0);
        QVERIFY(!peaks.isEmpty());
        QVERIFY2(std::abs(centsBetween(peaks.first().frequency, hertz(53))) < 5.0,
                 qPrintable(QString::number(peaks.first().frequency)));
        QVERIFY(closeProgram().isEmpty());
    }

    // No sound server, or one that goes away while a chord rings: one line
    // says that nothing sounds, the window goes on, the program ends cleanly.
    // Each chord shown, and a press held down, tries the server before
    // anything sounds, and finds none, which must swallow neither the sound
    // asked for next nor the line: the first click on the name is told of.
    void withoutSoundTheWindowGoesOn_data()
    {
        QTest::addColumn<bool>("serverDies");
        QTest::addColumn<QString>("roots"); // shown one after another
        QTest::addColumn<int>("holdMs");
        QTest::newRow("no server") << false << "C" << 0;
        QTest::newRow("no server, two chords shown, the name held down") << false << "GC" << 300;
        QTest::newRow("server dies while playing") << true << "C" << 0;
    }

    void withoutSoundTheWindowGoesOn()
    {
        QFETCH(bool, serverDies);
        QFETCH(QString, roots);
        QFETCH(int, holdMs);
        QTemporaryDir nowhere;
        SoundServer server;
        std::optional<Recorder> recorder;
        if (serverDies) {
            QVERIFY2(server.start(), qPrintable(server.log()));
            recorder.emplace();
            QVERIFY(recorder->start(server));
        }
        QVERIFY(startProgram(serverDies ? server.address()
                                        : "unix:" + nowhere.filePath(QStringLiteral("none"))));
        for (QChar root : roots)
            click(desktop::rootButton(root.toLatin1()));
        const qint64 clicked = recorder ? recorder->samples() : 0;
        click(kChordName, holdMs);
        if (!serverDies)
            QVERIFY2(QTest::qWaitFor([&] { return errorsSoFar().contains("kein Ton"); }, 10000),
                     "the first sound asked for was not told of");
        if (serverDies) {
            // Once the chord rings, its server goes.
            QVERIFY(recorder->waitForSound(clicked));
            server.kill();
        }
        click(kChordName);
        click(board::stringLine(4).center());
        click(desktop::rootButton('D'));
        QVERIFY2(nameShows(qRgb(0, 0, 255)), "the window no longer answers");

        const QString errors = closeProgram();
        const QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.filter(QStringLiteral("kein Ton")).size(), 1);
        QVERIFY2(!errors.contains(QStringLiteral("Pulse")) && !errors.contains("Stream error") &&
                     !errors.contains("(ended") && !errors.contains("(did not end"),
                 qPrintable(errors));
    }
};

QTEST_MAIN(SoundEndToEndTest)

#include "sound_end_to_end_test.moc"
