// Once Qt's X connection has broken, whatever Qt says ends in the one German
// line of a lost display, even before the server's end shows on the check's
// own connection. The guard exits the process: each case runs in a process
// of its own, this test run again.
#include "platform/platform_start_guard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

using namespace griffkompass;

namespace {

constexpr char kProbe[] = "GRIFFKOMPASS_GUARD_PROBE";

// `how`: "broken" or "none" (not on X11) for Qt's connection, and "held"
// where Qt speaks during the start as well.
int runProbe(const QByteArray &how)
{
    // The check's connection: open at both ends, the server's end not seen.
    int check[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, check) != 0)
        return 3;
    xcb_connection_t *qt = nullptr;
    if (how.contains("broken")) {
        // A server that closed at once: the connection is in error.
        int server[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, server) != 0)
            return 3;
        ::close(server[1]);
        qt = xcb_connect_to_fd(server[0], nullptr);
        if (!xcb_connection_has_error(qt))
            return 3;
    }
    PlatformStartGuard guard(QStringLiteral("cannot open"), QStringLiteral("lost"), check[0]);
    if (how.contains("held"))
        qWarning("during the start");
    guard.started(qt);
    qWarning("after the start");
    return 0;
}

} // namespace

class PlatformStartGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void qtsBrokenConnectionIsALostDisplay_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("broken after the start") << QByteArray("broken") << 1 << "lost\n";
        QTest::newRow("broken during the start") << QByteArray("broken held") << 1 << "lost\n";
        QTest::newRow("not on X11")
            << QByteArray("none held") << 0 << "during the start\nafter the start\n";
    }
    void qtsBrokenConnectionIsALostDisplay()
    {
        QFETCH(QByteArray, how);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kProbe, QString::fromLatin1(how));
        env.insert("QT_MESSAGE_PATTERN", "%{message}");
        probe.setProcessEnvironment(env);
        probe.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), exitCode);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardError()), err);
    }
};

int main(int argc, char **argv)
{
    if (const QByteArray how = qgetenv(kProbe); !how.isEmpty())
        return runProbe(how);
    QCoreApplication app(argc, argv);
    PlatformStartGuardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "platform_start_guard_test.moc"
