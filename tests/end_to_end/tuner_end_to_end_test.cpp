// The tuner heard through a microphone: a private sound server's null sink,
// whose monitor is remapped to be the default source, plays a plucked A
// string 12 cents flat; the built program under a real X server opens its
// tuner by the key S, and its region "Stimmgerät", read over the
// accessibility bus as a screen reader reads it, names the A string and
// 12 ± 2 cents too low. The input is open only while the tuner is. Run
// through end_to_end/with-desktop and with-accessibility-bus.
#include "desktop_tools.h"
#include "sound/plucked_string.h"
#include "sound_analysis.h"
#include "sound_server.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

constexpr int kRate = 48000;
const QString kMainTitle = QStringLiteral(" Griffkompass - Tonello System");

// Plucks of the A string 12 cents flat, one every 1.5 s for a minute, as
// 16-bit samples; the pluck is a guitar's, not the program's own.
QByteArray pluckedFlatA()
{
    std::vector<float> samples(std::size_t(kRate) * 60, 0.0f);
    const std::size_t every = kRate * 3 / 2;
    for (std::size_t at = 0; at + every <= samples.size(); at += every) {
        Pluck pluck;
        pluck.brightness = 0.4;
        pluck.inharmonicity = 1e-4;
        PluckedString(hertz(45 - 0.12), kRate, std::uint32_t(at), pluck)
            .addTo(std::span(samples).subspan(at, every));
    }
    QByteArray bytes;
    for (float s : samples) {
        const auto v = qint16(std::lround(std::clamp(s * 0.5f, -1.0f, 1.0f) * 32767.0f));
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    return bytes;
}

} // namespace

class TunerEndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QProcess m_program;

    // What a screen reader finds in the tuner's region: "showing\t<words>".
    QString readTuner()
    {
        QProcess reader;
        reader.start(QStringLiteral(GRIFFKOMPASS_TUNER_READER),
                     {QString::number(m_program.processId())});
        if (!reader.waitForFinished(20000)) {
            reader.kill();
            reader.waitForFinished();
            return {};
        }
        return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
    }

private slots:
    void readsTheFlatAString()
    {
        SoundServer server;
        QVERIFY2(server.start(QStringLiteral("microphone")), qPrintable(server.log()));
        // Keeps the null sink rendering in real time, as a sound card would.
        Recorder recorder;
        QVERIFY(recorder.start(server));
        QProcess player;
        player.start("pacat",
                     {"-s", server.address(), "-d", "recorded", "--playback", "--raw",
                      "--format=s16le", "--rate=48000", "--channels=1", "--latency-msec=50"});
        QVERIFY(player.waitForStarted());
        player.write(pluckedFlatA());
        player.closeWriteChannel();

        QVERIFY(desktop::startProgram(m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM),
                                      {{"XDG_CONFIG_HOME", m_config.path()},
                                       {"PULSE_SERVER", server.address()},
                                       {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}}));
        const QString window = desktop::findWindow(kMainTitle);
        QVERIFY(!window.isEmpty());
        desktop::run("xdotool", {"windowactivate", "--sync", window});
        QVERIFY(QTest::qWaitFor([&] { return readTuner().startsWith("hidden"); }, 30000));
        QVERIFY2(!server.recordsFrom(), "the microphone is open before the tuner is");

        desktop::run("xdotool", {"key", "--window", window, "s"});
        QVERIFY2(QTest::qWaitFor([&] { return server.recordsFrom(); }, 20000),
                 "the tuner does not listen");
        const QRegularExpression flatA(QStringLiteral("^showing\tA-Saite, (\\d+) Cent zu tief$"));
        QString heard;
        const bool read = QTest::qWaitFor(
            [&] {
                heard = readTuner();
                const auto match = flatA.match(heard);
                return match.hasMatch() && std::abs(match.captured(1).toInt() - 12) <= 2;
            },
            40000);
        qInfo("the tuner's region reads \"%s\"", qPrintable(heard));
        QVERIFY2(read, qPrintable("the tuner's region reads \"" + heard + "\""));

        desktop::run("xdotool", {"key", "--window", window, "Escape"});
        QVERIFY(QTest::qWaitFor([&] { return readTuner().startsWith("hidden"); }, 20000));
        QVERIFY2(QTest::qWaitFor([&] { return !server.recordsFrom(); }, 20000),
                 "the microphone stays open after the tuner closed");
        desktop::stopProgram(m_program);
        player.kill();
        player.waitForFinished();
    }

    void cleanup() { desktop::stopProgram(m_program); }
};

QTEST_MAIN(TunerEndToEndTest)
#include "tuner_end_to_end_test.moc"
