// The window never waits for sound: the built program under a real X server
// with a private sound server that stalls (SIGSTOP), dies while stalled or in
// the middle of fast clicking, or never answers, and with a broken sound
// module. Each time a root click changes the window at once, closing the
// window ends the program cleanly, one German line says there is no sound,
// and a server that comes back sounds again at the next click. Run through
// end_to_end/with-desktop.
#include "desktop_tools.h"
#include "sound_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <elf.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <optional>

using namespace griffkompass::testing;

namespace {

const QString kMainTitle = QStringLiteral(" Griffkompass - Tonello System");
const QPoint kChordName{400, 52};
const QPoint kRestingPlace{490, 120};
const QString kNoSound = QStringLiteral("Griffkompass: kein Ton, ");

// A socket that takes connections and never says a word: the kernel accepts
// them into its queue, nobody reads.
class MuteSocket
{
public:
    bool listen()
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_folder.filePath(QStringLiteral("native")));
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        return m_fd >= 0 &&
               bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
               ::listen(m_fd, 64) == 0;
    }
    QString address() const { return "unix:" + m_folder.filePath(QStringLiteral("native")); }
    ~MuteSocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

private:
    QTemporaryDir m_folder;
    int m_fd = -1;
};

enum class Trouble { FrozenFirst, FrozenReadied, FrozenRinging, KilledFrozen };

} // namespace

class SoundTroubleEndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QProcess m_program;
    QString m_window;
    QString m_errors;
    QString m_output;
    desktop::SpacedClicks m_clicks;
    int m_roots = 0;

    bool startProgram(const QString &soundServer,
                      const QString &program = QStringLiteral(GRIFFKOMPASS_PROGRAM))
    {
        m_errors.clear();
        m_output.clear();
        // It tells on stdout when each sound's first samples went out.
        const QList<std::pair<QString, QString>> env{{"XDG_CONFIG_HOME", m_config.path()},
                                                     {"PULSE_SERVER", soundServer},
                                                     {"GRIFFKOMPASS_BENCH_SOUND", "1"}};
        if (!desktop::startProgram(m_program, program, env, QProcess::SeparateChannels))
            return false;
        m_window = desktop::findWindow(kMainTitle);
        desktop::run("xdotool", {"windowactivate", "--sync", m_window});
        // A chord to hear: C, the first root, shown. A click that comes just
        // as the window appears may find it not yet taking input.
        if (m_window.isEmpty())
            return false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_roots = 0;
            if (windowAnswers(false))
                return true;
        }
        return false;
    }

    // What the program wrote to stderr so far.
    QString errors()
    {
        m_errors += QString::fromUtf8(m_program.readAllStandardError());
        return m_errors;
    }

    // How many sounds the program has started so far.
    int soundsStarted()
    {
        m_output += QString::fromUtf8(m_program.readAllStandardOutput());
        return int(m_output.count(QStringLiteral("sound started")));
    }

    void click(QPoint at) { m_clicks.click(m_window, at, kRestingPlace); }

    // A root click changes the chord's name on screen: the window answers.
    // `tellWhy`: on no answer, waits on to say whether it came late.
    bool windowAnswers(bool tellWhy = true)
    {
        const QRect client = desktop::clientRect(m_window);
        const QRect name(client.topLeft() + QPoint(344, 24), QSize(121, 57));
        const QImage before = desktop::grabScreen(name);
        QElapsedTimer clicked;
        clicked.start();
        click(desktop::rootButton("CDEFGAH"[m_roots++ % 7]));
        const auto changed = [&](const QImage &now) { return now != before; };
        if (desktop::waitForScreen(name, changed) != before)
            return true;
        if (!tellWhy)
            return false;
        // Whether the window was late or the click lost, for the record.
        const bool late = desktop::waitForScreen(name, changed, 20) != before;
        qWarning("%s %lld ms after the click; the program %s; stderr so far: %s",
                 late ? "the name changed" : "the name had not changed", clicked.elapsed(),
                 m_program.state() == QProcess::Running ? "runs" : "has ended",
                 qPrintable(errors()));
        return false;
    }

    // Waits until the program says it has no sound; false after 20 s.
    bool waitForTheLine()
    {
        return QTest::qWaitFor([&] { return errors().contains(kNoSound); }, 20000);
    }

    // Closes the window as a user does; the program must end by itself,
    // cleanly, and have said exactly once, in German, that nothing sounds,
    // and nothing else.
    void closeAndCheck()
    {
        desktop::run("wmctrl", {"-i", "-c", m_window});
        QElapsedTimer closing;
        closing.start();
        const bool ended = m_program.waitForFinished(5000);
        qInfo("closed the window; the program ended after %lld ms", closing.elapsed());
        QVERIFY2(ended, "the program did not end when its window was closed");
        QVERIFY2(m_program.exitStatus() == QProcess::NormalExit, "the program crashed");
        QCOMPARE(m_program.exitCode(), 0);
        const QStringList lines = errors().split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1 && lines.first().startsWith(kNoSound), qPrintable(errors()));
        // Nothing of the loader's or library's words in it.
        QVERIFY2(!lines.first().contains(
                     QRegularExpression("ELF|file|header|\\.so|/|Connection|Timeout|Pulse")),
                 qPrintable(lines.first()));
    }

private slots:
    void cleanup() { desktop::stopProgram(m_program); }

    // The server stalls before the first click or while a chord rings, for a
    // second or a minute, then goes on or is killed and another takes its
    // place. While it stalls the window answers, the program says once that
    // nothing sounds; afterwards the next click is heard.
    void stalledServer_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<int>("seconds"); // how long the server stays stopped, at least
        QTest::newRow("stopped before the first click, 1 s") << Trouble::FrozenFirst << 1;
        QTest::newRow("stopped with the output readied, 1 s") << Trouble::FrozenReadied << 1;
        QTest::newRow("stopped while a chord rings, 1 s") << Trouble::FrozenRinging << 1;
        QTest::newRow("stopped while a chord rings, 60 s") << Trouble::FrozenRinging << 60;
        QTest::newRow("killed after being stopped") << Trouble::KilledFrozen << 1;
    }

    void stalledServer()
    {
        QFETCH(Trouble, trouble);
        QFETCH(int, seconds);
        SoundServer server;
        QVERIFY2(server.start(), qPrintable(server.log()));
        std::optional<Recorder> recorder(std::in_place);
        QVERIFY(recorder->start(server));
        QElapsedTimer stopped;
        if (trouble == Trouble::FrozenFirst) {
            // Before the program's first word with it, which the first chord
            // on show brings.
            server.freeze();
            stopped.start();
        }
        QVERIFY(startProgram(server.address()));
        if (trouble == Trouble::FrozenReadied) {
            // The chord on show has the output opened, corked, ahead of a sound.
            // (pactl's words are translated; its JSON is not.)
            QVERIFY(QTest::qWaitFor(
                [&] {
                    QString json;
                    if (!server.pactl({"-f", "json", "list", "sink-inputs"}, &json))
                        return false;
                    const QJsonArray inputs = QJsonDocument::fromJson(json.toUtf8()).array();
                    return inputs.size() == 1 && inputs[0].toObject().value("corked").toBool();
                },
                20000));
            server.freeze();
            stopped.start();
        } else if (trouble != Trouble::FrozenFirst) {
            const qint64 before = recorder->samples();
            click(kChordName);
            QVERIFY2(recorder->waitForSound(before), "the chord was not heard");
            server.freeze();
            stopped.start();
        }
        click(kChordName);
        QVERIFY2(windowAnswers(), "the window waits for the stopped sound server");
        QVERIFY2(waitForTheLine(), qPrintable(errors()));
        // The window goes on answering as long as the server is stopped.
        while (stopped.elapsed() < seconds * 1000) {
            QVERIFY2(windowAnswers(), "the window waits for the stopped sound server");
            QTest::qWait(std::min<int>(10000, seconds * 1000 - int(stopped.elapsed()) + 1));
        }
        if (trouble == Trouble::KilledFrozen) {
            recorder.reset();
            QVERIFY2(server.restart(), qPrintable(server.log()));
            recorder.emplace();
            QVERIFY(recorder->start(server));
        } else {
            server.thaw();
        }
        const qint64 before = recorder->samples();
        click(kChordName);
        QVERIFY2(recorder->waitForSound(before), "the sound did not come back");
        closeAndCheck();
    }

    // A socket that takes the connection and never answers, before the
    // first click.
    void serverThatNeverAnswers()
    {
        MuteSocket mute;
        QVERIFY(mute.listen());
        QVERIFY(startProgram(mute.address()));
        click(kChordName);
        QVERIFY2(windowAnswers(), "the window waits for the mute sound server");
        QVERIFY2(waitForTheLine(), qPrintable(errors()));
        click(kChordName);
        QVERIFY2(windowAnswers(), "the window waits for the mute sound server");
        closeAndCheck();
    }

    // The server killed in the middle of fast clicking on the name (60
    // clicks 5 ms apart), in several runs: GRIFFKOMPASS_BURST_RUNS runs
    // more. Every run must end as any other. The kill comes once a sound of
    // the burst has started; whether the clicks still go on then depends on
    // the machine's speed (a sanitized build lags behind them), so it is
    // counted, not required.
    void serverKilledInABurstOfClicks()
    {
        const int runs = qEnvironmentVariableIntValue("GRIFFKOMPASS_BURST_RUNS") > 0
                             ? qEnvironmentVariableIntValue("GRIFFKOMPASS_BURST_RUNS")
                             : 5;
        int midBurst = 0;
        for (int run = 1; run <= runs; ++run) {
            SoundServer server;
            QVERIFY2(server.start(), qPrintable(server.log()));
            Recorder recorder;
            QVERIFY(recorder.start(server));
            QVERIFY(startProgram(server.address()));
            // Connected and heard before the burst, so that its sounds start
            // while it goes on.
            click(kChordName);
            QVERIFY2(QTest::qWaitFor([&] { return soundsStarted() == 1; }, 20000),
                     qPrintable(QStringLiteral("run %1: no sound; %2").arg(run).arg(errors())));
            QProcess burst;
            const QRect client = desktop::clientRect(m_window);
            burst.start("xdotool", {"mousemove", QString::number(client.x() + kChordName.x()),
                                    QString::number(client.y() + kChordName.y()), "click",
                                    "--repeat", "60", "--delay", "5", "1"});
            QVERIFY(burst.waitForStarted());
            QVERIFY2(QTest::qWaitFor([&] { return soundsStarted() >= 2; }, 20000),
                     "the burst was not heard");
            midBurst += burst.state() != QProcess::NotRunning;
            server.kill();
            QVERIFY(burst.state() == QProcess::NotRunning || burst.waitForFinished(20000));
            desktop::run("xdotool",
                         {"mousemove", "--window", m_window, QString::number(kRestingPlace.x()),
                          QString::number(kRestingPlace.y())});
            QVERIFY2(windowAnswers(),
                     qPrintable(
                         QStringLiteral("run %1: the window no longer answers (%2, %3 sounds; %4)")
                             .arg(run)
                             .arg(m_program.state() == QProcess::Running ? "running" : "ended")
                             .arg(soundsStarted())
                             .arg(errors())));
            click(kChordName);
            QVERIFY2(waitForTheLine(), qPrintable(errors()));
            closeAndCheck();
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d runs, all ended cleanly; the server was killed while the clicks went on in %d",
              runs, midBurst);
    }

    // A broken module is refused before it is loaded: the German line, with
    // nothing of the loader's words, and the window goes on.
    void brokenModule_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut off after 1 000 bytes") << "cut 1000";
        QTest::newRow("cut off after 20 000 bytes") << "cut 20000";
        QTest::newRow("not a shared object") << "text";
        QTest::newRow("built for another machine") << "machine";
        QTest::newRow("writable by everyone") << "writable";
    }

    void brokenModule()
    {
        QFETCH(QString, damage);
        // The built program and its module, copied into a folder of their own.
        QTemporaryDir folder;
        const QFileInfo built(QStringLiteral(GRIFFKOMPASS_PROGRAM));
        const QString program = folder.filePath(built.fileName());
        const QString module = folder.filePath(QStringLiteral("griffkompass-sound.so"));
        QVERIFY(QFile::copy(built.filePath(), program));
        QFile original(built.dir().filePath(QStringLiteral("griffkompass-sound.so")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        if (damage.startsWith("cut"))
            bytes.truncate(damage.mid(4).toInt());
        else if (damage == "text")
            bytes = "#!/bin/sh\necho\n";
        else if (damage == "machine")
            qToLittleEndian<quint16>(EM_AARCH64, bytes.data() + offsetof(Elf64_Ehdr, e_machine));
        QFile copy(module);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QCOMPARE(copy.write(bytes), bytes.size());
        copy.close();
        if (damage == "writable")
            QVERIFY(copy.setPermissions(copy.permissions() | QFileDevice::WriteOther));

        SoundServer server;
        QVERIFY2(server.start(), qPrintable(server.log()));
        QVERIFY(startProgram(server.address(), program));
        click(kChordName);
        QVERIFY2(windowAnswers(), "the window no longer answers");
        QVERIFY2(waitForTheLine(), qPrintable(errors()));
        QVERIFY2(errors().contains("Tonmodul"), qPrintable(errors()));
        closeAndCheck();
    }
};

QTEST_MAIN(SoundTroubleEndToEndTest)

#include "sound_trouble_end_to_end_test.moc"
