#pragma once

// A PulseAudio server of the test's own, with a null sink, "recorded", whose
// monitor records what is played, in a folder of its own: nothing of the
// machine's sound reaches it or comes from it. Stopped, killed and started
// anew at the same address, as servers fail on desktops.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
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
        const QString runtime = m_folder.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_folder.path());
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.remove("PULSE_SERVER");
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{"-n",
                         "--daemonize=no",
                         "--exit-idle-time=-1",
                         "--use-pid-file=no",
                         "--disallow-exit",
                         "--log-target=stderr",
                         "--load=module-null-sink sink_name=recorded rate=48000 channels=1",
                         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket()};
        if (!source.isEmpty())
            args << "--load=module-remap-source source_name=" + source +
                        " master=recorded.monitor channels=1";
        m_process.start("pulseaudio", args);
        if (!m_process.waitForStarted())
            return false;
        for (int i = 0; i < 150; ++i) {
            if (pactl({"info"}) && (source.isEmpty() || pactl({"set-default-source", source})))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    QString address() const { return "unix:" + socket(); }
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

    // Another server at the same address, after this one ended.
    bool restart(const QString &source = {})
    {
        kill();
        QFile::remove(socket());
        return start(source);
    }

    void freeze() const { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    void thaw() const { ::kill(pid_t(m_process.processId()), SIGCONT); }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    ~SoundServer() { kill(); }

private:
    QString socket() const { return m_folder.filePath(QStringLiteral("native")); }

    QTemporaryDir m_folder;
    QProcess m_process;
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
