// The chord check heard through a microphone: a private sound server's null
// sink, whose monitor is remapped to be the default source, plays strums
// made by the program's own synthesis; the built program under a real X
// server shows C (and D), listens after the key K, and its spoken line, read
// over the accessibility bus as a screen reader reads it, gives the verdict:
// a right chord, then one whose d string is left out. The microphone is open only
// while the check listens. Run through end_to_end/with-desktop and
// with-accessibility-bus.
#include "chords/root_presets.h"
#include "desktop_tools.h"
#include "sound_server.h"
#include "strum_samples.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

const QString kMainTitle = QStringLiteral(" Griffkompass - Tonello System");

// Whether a client records from the source "microphone".
bool microphoneOpen(const SoundServer &server) { return server.recordsFrom(); }

} // namespace

class ChordCheckEndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QProcess m_program;
    QString m_window;

    // What a screen reader finds: "<spoken line>\t<listening|quiet>".
    QString read()
    {
        QProcess reader;
        reader.start(QStringLiteral(GRIFFKOMPASS_CHECK_READER),
                     {QString::number(m_program.processId())});
        if (!reader.waitForFinished(20000)) {
            reader.kill();
            reader.waitForFinished();
            return {};
        }
        return QString::fromUtf8(reader.readAllStandardOutput()).chopped(1);
    }

    // K, then the strum into the microphone once the check listens; returns
    // what the spoken line reads once it has stopped listening. While it
    // listens the line says how the chord is spoken (`asked`); the reader
    // reads the line and the mark one after the other, so the mark may
    // already be gone when the line was read.
    QString checkWith(const SoundServer &server, const QByteArray &strum, const QString &asked)
    {
        desktop::run("xdotool", {"key", "--window", m_window, "k"});
        if (!QTest::qWaitFor([&] { return microphoneOpen(server); }, 20000))
            return QStringLiteral("(the check does not listen)");
        if (!QTest::qWaitFor([&] { return read().endsWith("\tlistening"); }, 20000))
            return QStringLiteral("(no listening mark)");
        QProcess player;
        if (!playInto(player, server, strum))
            return QStringLiteral("(pacat did not start)");
        QString heard;
        const bool judged = QTest::qWaitFor(
            [&] {
                heard = read();
                return heard.endsWith("\tquiet") && !heard.startsWith(asked + '\t');
            },
            30000);
        player.waitForFinished(10000);
        return judged ? heard.section('\t', 0, 0) : "(no verdict; it reads \"" + heard + "\")";
    }

private slots:
    // C as the design's example; D, whose strings double no pitch an octave
    // up, beside it.
    void namesTheStringLeftOut_data()
    {
        QTest::addColumn<char>("root");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("C") << 'C' << "sprich: C Dur";
        QTest::newRow("D") << 'D' << "sprich: D Dur";
    }
    void namesTheStringLeftOut()
    {
        QFETCH(char, root);
        QFETCH(QString, spoken);
        SoundServer server;
        QVERIFY2(server.start(QStringLiteral("microphone")), qPrintable(server.log()));
        // Keeps the null sink rendering in real time, as a sound card would.
        Recorder recorder;
        QVERIFY(recorder.start(server));
        QVERIFY(desktop::startProgram(m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM),
                                      {{"XDG_CONFIG_HOME", m_config.path()},
                                       {"PULSE_SERVER", server.address()},
                                       {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}}));
        m_window = desktop::findWindow(kMainTitle);
        QVERIFY(!m_window.isEmpty());
        desktop::run("xdotool", {"windowactivate", "--sync", m_window});
        desktop::SpacedClicks clicks;
        clicks.click(m_window, desktop::rootButton(root), QPoint(490, 120));
        QVERIFY(QTest::qWaitFor([&] { return read() == spoken + "\tquiet"; }, 30000));
        QVERIFY2(!microphoneOpen(server), "the microphone is open before the check listens");

        const RootNote note = root == 'C' ? RootNote::C : RootNote::D;
        const ChordDiagram chord = basePreset(note).diagram;
        const QString right = checkWith(server, strumSamples(chord), spoken);
        qInfo("a right %c: \"%s\"", root, qPrintable(right));
        QCOMPARE(right, "Richtig!");
        // The verdict ends listening, and the microphone closes with it.
        QVERIFY2(QTest::qWaitFor([&] { return !microphoneOpen(server); }, 20000),
                 "the microphone stays open after the verdict");

        const QString withoutD = checkWith(server, strumSamples(chord, {GuitarString::D}), spoken);
        qInfo("a %c without its d string: \"%s\"", root, qPrintable(withoutD));
        QCOMPARE(withoutD, "d-Saite klingt nicht");
        QVERIFY2(QTest::qWaitFor([&] { return !microphoneOpen(server); }, 20000),
                 "the microphone stays open after the verdict");
        desktop::stopProgram(m_program);
    }

    void cleanup() { desktop::stopProgram(m_program); }
};

QTEST_MAIN(ChordCheckEndToEndTest)
#include "chord_check_end_to_end_test.moc"
