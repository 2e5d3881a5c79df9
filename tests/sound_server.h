#pragma once

// A sound server of the test's own (end_to_end/sound-server): PulseAudio, or
// PipeWire with its Pulse server where GRIFFKOMPASS_SOUND_SERVER says
// "pipewire", in a folder of its own, with a null sink, "recorded", whose
// monitor records what is played; nothing of the machine's sound reaches it
// or comes from it. Stopped, killed and started anew at the same address, as
// servers fail on desktops.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

#include <signal.h>

namespace griffkompass::testing {

class SoundServer
{
public:
    // `source`: what the default input is; the monitor of the null sink
    // through a remapped source where it is not empty, as a microphone would
    // be (clients may pass over monitors).
    bool start(const QString &source = {})
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(GRIFFKOMPASS_SOUND_SERVER_SCRIPT),
                        {kind(), m_folder.path()});
        if (!m_process.waitForStarted())
            return false;
        // It names its daemons once it answers.
        QFile pids(m_folder.filePath(QStringLiteral("pids")));
        if (!QTest::qWaitFor(
                [&] { return pids.exists() || m_process.state() != QProcess::Running; }, 30000) ||
            !pids.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : pids.readAll().split('\n'))
            if (!line.isEmpty())
                m_daemons << line.toInt();
        if (m_daemons.isEmpty())
            return false;
        if (source.isEmpty())
            return true;
        const auto madeDefault = [&] { return pactl({"set-default-source", source}); };
        return pactl({"load-module", "module-remap-source", "source_name=" + source,
                      "master=recorded.monitor", "channels=1"}) &&
               QTest::qWaitFor(madeDefault, 15000);
    }

    // "pulseaudio" or "pipewire".
    static QString kind()
    {
        return qEnvironmentVariable("GRIFFKOMPASS_SOUND_SERVER", QStringLiteral("pulseaudio"));
    }

    QString address() const { return "unix:" + m_folder.filePath(QStringLiteral("native")); }
    QString log() { return QString::fromUtf8(m_process.readAll()); }

    // Runs pactl against this server; true when it succeeded.
    bool pactl(const QStringList &args, QString *out = nullptr) const
    {
        QProcess p;
        p.start("pactl", QStringList{"-s", address()} + args);
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Whether a client records from the source named `source`, as the
    // program does while it listens.
    bool recordsFrom(const QString &source = QStringLiteral("microphone")) const
    {
        QString sources, outputs;
        pactl({"list", "sources", "short"}, &sources);
        pactl({"list", "source-outputs", "short"}, &outputs);
        QString index;
        for (const QString &line : sources.split('\n', Qt::SkipEmptyParts))
            if (line.split('\t').value(1) == source)
                index = line.split('\t').value(0);
        for (const QString &line : outputs.split('\n', Qt::SkipEmptyParts))
            if (line.split('\t').value(1) == index)
                return true;
        return false;
    }

    // Another server at the same address, after this one ended; its folder
    // as new, as the script wants it.
    bool restart(const QString &source = {})
    {
        kill();
        if (!QDir(m_folder.path()).removeRecursively() ||
            !QDir().mkdir(m_folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return false;
        return start(source);
    }

    // Stalled and going on again, every daemon of it.
    void freeze() const { toDaemons(SIGSTOP); }
    void thaw() const { toDaemons(SIGCONT); }

    // As when the server crashes: every daemon of it at once. The script
    // ends once it sees them gone.
    void kill()
    {
        toDaemons(SIGKILL);
        m_daemons.clear();
        if (!m_process.waitForFinished(10000))
            end();
    }

    ~SoundServer() { end(); }

private:
    void toDaemons(int signal) const
    {
        for (const int pid : m_daemons)
            ::kill(pid, signal);
    }

    // Asked to end, the script ends its daemons, stopped ones too.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            toDaemons(SIGKILL);
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    QList<int> m_daemons;
};

// The null sink's monitor, recorded as it plays: 48 kHz mono.
class Recorder
{
public:
    static constexpr int kRate = 48000;

    bool start(const SoundServer &server)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_bytes += m_process.readAllStandardOutput(); });
        m_process.start("parec",
                        {"-s", server.address(), "-d", "recorded.monitor", "--raw",
                         "--format=s16le", "--rate=48000", "--channels=1", "--latency-msec=20"});
        return m_process.waitForStarted();
    }

    qint64 samples() const { return m_bytes.size() / 2; }

    // Waits until the recording holds `count` samples; false after 20 s.
    bool waitFor(qint64 count)
    {
        QElapsedTimer waited;
        waited.start();
        while (samples() < count && waited.elapsed() < 20000)
            QTest::qWait(50);
        return samples() >= count;
    }

    std::vector<float> between(qint64 from, qint64 to) const
    {
        std::vector<float> out;
        const auto *s = reinterpret_cast<const qint16 *>(m_bytes.constData());
        for (qint64 i = from; i < std::min(to, samples()); ++i)
            out.push_back(float(s[i]) / 32768.0f);
        return out;
    }

    // Waits until something sounds after sample `from`; false after 20 s.
    bool waitForSound(qint64 from)
    {
        return QTest::qWaitFor(
            [&] {
                const auto recorded = between(from, samples());
                return std::ranges::any_of(recorded, [](float s) { return s != 0.0f; });
            },
            20000);
    }

    ~Recorder()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_bytes;
};

} // namespace griffkompass::testing
