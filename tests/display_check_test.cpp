// Every way of having no usable display ends in one German line and exit
// code 1, before Qt could abort; a usable or a Qt-only platform passes.
#include "platform/display_check.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace griffkompass;

namespace {

// A display number no X server listens on here.
QString deadX11Display()
{
    // A number counts as free when its socket file is absent; no connection is tried. The first
    // free one from 6000 to 6999 wins, so an untouched machine gives ":6000".
    for (int n = 6000; n < 7000; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
    // Empty when all thousand numbers are taken. initTestCase stops on that, because most rows
    // with a dead X display are built from this name.
    return {};
}

// A socket file that nothing listens on any more, as a crashed compositor
// leaves behind.
bool leaveStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    qstrncpy(address.sun_path, bytes.constData(), sizeof(address.sun_path));
    // bind() creates the socket file and close() does not remove it. As listen() was never called,
    // a later connect finds the file but is refused. If socket() failed, fd is -1, bind() fails
    // too and the result is false.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

// A socket that takes connections and never answers, as a compositor that
// hangs: the kernel queues connections that nobody accepts. With a full
// queue, connecting waits as well. Returns the descriptors to keep open.
QList<int> listenSilently(const QString &path, bool fullQueue)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    qstrncpy(address.sun_path, bytes.constData(), sizeof(address.sun_path));
    const auto *at = reinterpret_cast<const sockaddr *>(&address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A queue of none holds one connection still.
    if (::bind(fd, at, sizeof(address)) != 0 || ::listen(fd, fullQueue ? 0 : 16) != 0)
        return {};
    // The caller has to keep these open: once the listening descriptor is closed, a connect is
    // refused at once instead of being left without an answer.
    QList<int> fds{fd};
    if (fullQueue) {
        // This client takes the one place in the queue, so the next one to connect has to wait. It
        // is non-blocking so that a queue that is already full makes the setup fail here rather
        // than hang.
        fds << ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (::connect(fds.last(), at, sizeof(address)) != 0)
            return {};
    }
    return fds;
}

// An X server in front of a live one that lets the first client through and
// refuses every later one: what a server does that refuses Qt's connection
// after the display check's got in.
class FirstClientOnly : public QObject
{
public:
    // The socket option takes effect when the socket is created, so it is set before listen(). The
    // outcome is kept for listening(), since a constructor cannot return it.
    FirstClientOnly(const QString &listenOn, const QString &server) : m_server(server)
    {
        m_listener.setSocketOptions(QLocalServer::WorldAccessOption);
        m_listening = m_listener.listen(listenOn);
        connect(&m_listener, &QLocalServer::newConnection, this, &FirstClientOnly::accept);
    }
    bool listening() const { return m_listening; }
    int clients() const { return m_clients; }

private:
    // Runs from the event loop of the test's own thread, so nothing is accepted or forwarded while
    // that thread blocks. The loop drains all connections that are waiting, whatever the number of
    // signals.
    void accept()
    {
        while (QLocalSocket *client = m_listener.nextPendingConnection()) {
            // Refused clients are counted as well. The first finds 0 and passes, the second finds
            // 1 and is dropped, so clients() of 2 or more means that somebody was turned away.
            if (m_clients++ > 0) {
                client->abort();
                client->deleteLater();
                continue;
            }
            // The upstream socket is a child of the client's, so it lives no longer than the
            // client it serves.
            auto *upstream = new QLocalSocket(client);
            // One direction of the relay. It is set up twice, once each way, and before
            // connecting, so that no bytes or disconnects go unnoticed. When one end closes,
            // disconnectFromServer still sends what is waiting to be written before it closes the
            // other.
            const auto pass = [](QLocalSocket *from, QLocalSocket *to) {
                connect(from, &QLocalSocket::readyRead, to,
                        [from, to] { to->write(from->readAll()); });
                connect(from, &QLocalSocket::disconnected, to, &QLocalSocket::disconnectFromServer);
            };
            pass(client, upstream);
            pass(upstream, client);
            upstream->connectToServer(m_server);
        }
    }

    QLocalServer m_listener;
    QString m_server;
    bool m_listening = false;
    int m_clients = 0;
};

using Environment = QList<QPair<QByteArray, QString>>;

// Runs the whole program in `env`. It must end normally with exit code 1
// after one line on stderr, which `err` receives.
void runProgramThatCannotStart(const QProcessEnvironment &env, QString &err)
{
    // The checks below return only from this helper when they fail, not from the test that called
    // it. Callers therefore have to look at QTest::currentTestFailed() before they use `err`.
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(GRIFFKOMPASS_PROGRAM), {});
    // The limit also covers the compositor that never answers: the program has to give up on it by
    // itself within ten seconds.
    QVERIFY(program.waitForFinished(10000));
    // An abort inside Qt would show up here as CrashExit, before the exit code is looked at.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    err = QString::fromUtf8(program.readAllStandardError());
    // Exactly one newline, so an additional message from Qt on stderr fails the test as well.
    QCOMPARE(err.count('\n'), 1);
}

} // namespace

// Tests on two levels: DisplayCheck called in this process, whose own environment is rewritten for
// each row, and the built program run as a child with an environment of its own. The sockets and
// the dead display number are made once in initTestCase and shared by the tests.
class DisplayCheckTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    QList<int> m_silentSockets;
    // Has the form ":6000"; where the number alone is needed, mid(1) drops the colon.
    QString m_deadX11;
    QString m_liveX11; // the display the test was started on, if any

    // Changes the environment of the test process itself, and the change lasts beyond the row. The
    // four variables are cleared first so that nothing from the desktop or an earlier row leaks
    // in. The runtime directory is the temporary one, so a bare name such as "wayland-stale" is
    // looked up among the sockets made here.
    void setEnvironment(const Environment &env)
    {
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
            qunsetenv(name);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        for (const auto &[name, value] : env)
            qputenv(name.constData(), value.toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        // Has to be read before the first setEnvironment(), which removes DISPLAY from this
        // process.
        m_liveX11 = qEnvironmentVariable("DISPLAY");
        QVERIFY(m_runtime.isValid());
        m_deadX11 = deadX11Display();
        QVERIFY(!m_deadX11.isEmpty());
        QVERIFY(leaveStaleSocket(m_runtime.filePath("wayland-stale")));
        // "wayland-silent" has a queue of 16 and lets clients connect without ever answering;
        // "wayland-full" already has its only place taken, so connecting itself hangs.
        for (const bool full : {false, true}) {
            const QString name = full ? "wayland-full" : "wayland-silent";
            const QList<int> fds = listenSilently(m_runtime.filePath(name), full);
            QVERIFY2(!fds.isEmpty(), qPrintable(name));
            m_silentSockets << fds;
        }
    }

    void cleanupTestCase()
    {
        for (const int fd : std::as_const(m_silentSockets))
            ::close(fd);
    }

    void unusableDisplaysAreNamed_data()
    {
        QTest::addColumn<Environment>("env");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named"); // empty: the display is usable or not ours to judge
        const QString none = "weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt";
        QTest::newRow("no variables") << Environment{} << QStringList{} << none;
        QTest::newRow("X display without a server")
            << Environment{{"DISPLAY", m_deadX11}} << QStringList{} << "DISPLAY=" + m_deadX11;
        QTest::newRow("X display name that means nothing")
            << Environment{{"DISPLAY", "garbage:::"}} << QStringList{} << "DISPLAY=garbage:::";
        QTest::newRow("control characters stay on one line")
            << Environment{{"DISPLAY", "a\nb"}} << QStringList{} << "DISPLAY=a?b";
        QTest::newRow("-display without a server")
            << Environment{} << QStringList{"-display", m_deadX11}
            << "(-display " + m_deadX11 + ")";
        // Both are unusable, so the message shows which one was judged: the argument wins over the
        // variable.
        QTest::newRow("-display named as given, not as DISPLAY")
            << Environment{{"DISPLAY", m_deadX11}} << QStringList{"-display", "garbage:::"}
            << "(-display garbage:::)";
        // Shortened to 59 characters and an ellipsis.
        QTest::newRow("a long value is shortened")
            << Environment{{"DISPLAY", QString(10000, 'x')}} << QStringList{}
            << "DISPLAY=" + QString(59, 'x') + QChar(u'…') + ")";
        // A bare name is looked up in the runtime directory, where no file called wayland-9 is
        // ever made.
        QTest::newRow("Wayland socket not there") << Environment{{"WAYLAND_DISPLAY", "wayland-9"}}
                                                  << QStringList{} << "WAYLAND_DISPLAY=wayland-9";
        QTest::newRow("Wayland socket left by a dead compositor")
            << Environment{{"WAYLAND_DISPLAY", "wayland-stale"}} << QStringList{}
            << "WAYLAND_DISPLAY=wayland-stale";
        QTest::newRow("Wayland socket by absolute path")
            << Environment{{"WAYLAND_DISPLAY", m_runtime.filePath("wayland-stale")}}
            << QStringList{} << "WAYLAND_DISPLAY=" + m_runtime.filePath("wayland-stale");
        // Connecting succeeds here, so an open connection alone must not count as a usable
        // display.
        QTest::newRow("Wayland socket that never answers")
            << Environment{{"WAYLAND_DISPLAY", "wayland-silent"}} << QStringList{}
            << "WAYLAND_DISPLAY=wayland-silent";
        QTest::newRow("Wayland socket that takes no more connections")
            << Environment{{"WAYLAND_DISPLAY", "wayland-full"}} << QStringList{}
            << "WAYLAND_DISPLAY=wayland-full";
        QTest::newRow("both dead, both named")
            << Environment{{"DISPLAY", m_deadX11}, {"WAYLAND_DISPLAY", "wayland-9"}}
            << QStringList{} << "DISPLAY=" + m_deadX11 + ", WAYLAND_DISPLAY=wayland-9";
        // The display that is set is not the one the platform asked for needs.
        QTest::newRow("xcb asked for, only Wayland set")
            << Environment{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-stale"}}
            << QStringList{} << "(DISPLAY ist nicht gesetzt, und QT_QPA_PLATFORM=xcb verlangt es)";
        QTest::newRow("Wayland asked for, only X set")
            << Environment{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", m_deadX11}} << QStringList{}
            << "(WAYLAND_DISPLAY ist nicht gesetzt, und QT_QPA_PLATFORM=wayland verlangt es)";
        QTest::newRow("-platform wayland, only X set")
            << Environment{{"DISPLAY", m_deadX11}} << QStringList{"-platform", "wayland"}
            << "(WAYLAND_DISPLAY ist nicht gesetzt, und -platform wayland verlangt es)";
        // Given with two dashes here, which has to work like one. The platform's variable is set,
        // so the message names the dead display and not the platform.
        QTest::newRow("-platform xcb with a dead display")
            << Environment{{"DISPLAY", m_deadX11}} << QStringList{"--platform", "xcb"}
            << "DISPLAY=" + m_deadX11;
        QTest::newRow("offscreen needs no display")
            << Environment{{"QT_QPA_PLATFORM", "offscreen"}} << QStringList{} << QString();
        QTest::newRow("-platform offscreen needs no display")
            << Environment{} << QStringList{"-platform", "offscreen"} << QString();
        // wayland-9 does not exist, yet no problem is expected: a descriptor handed over in
        // WAYLAND_SOCKET takes precedence over the name.
        QTest::newRow("a socket handed over")
            << Environment{{"WAYLAND_DISPLAY", "wayland-9"}, {"WAYLAND_SOCKET", "3"}}
            << QStringList{} << QString();
    }
    void unusableDisplaysAreNamed()
    {
        // The alias is needed here: written out, the comma inside QPair would split the macro's
        // argument in two.
        QFETCH(Environment, env);
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        setEnvironment(env);
        // Owns the bytes that argv points into, so it has to be filled before the pointers are
        // taken and must outlive the call.
        QList<QByteArray> storage{"griffkompass"};
        for (const QString &arg : args)
            storage << arg.toLocal8Bit();
        std::vector<char *> argv;
        for (QByteArray &arg : storage)
            argv.push_back(arg.data());
        // Ends the array with a null pointer, as main() receives it, and is not counted. For
        // "-display :6000" the count is 3 and the array holds 4 entries.
        argv.push_back(nullptr);

        const auto reason = DisplayCheck(int(storage.size()), argv.data()).problem();
        if (named.isEmpty()) {
            QVERIFY2(!reason, qPrintable(reason.value_or(QString())));
            return;
        }
        QVERIFY(reason);
        QVERIFY2(reason->startsWith("Griffkompass braucht eine grafische Oberfläche, aber "),
                 qPrintable(*reason));
        QVERIFY2(reason->contains(named), qPrintable(*reason));
        QVERIFY(!reason->contains('\n'));
        // Bounds the whole sentence: the value of 10000 characters would break this if it were not
        // shortened.
        QVERIFY2(reason->size() < 200, qPrintable(*reason));
    }

    // A screen number the live server does not have: the connection opens,
    // but Qt would abort. Needs a display with one screen (with-desktop).
    void screenTheServerLacks()
    {
        if (m_liveX11.isEmpty())
            QSKIP("needs a live X display: run through with-desktop");
        // One past the last screen the server has.
        xcb_connection_t *c = xcb_connect(qPrintable(m_liveX11), nullptr);
        QVERIFY(xcb_connection_has_error(c) == 0);
        // Screens are numbered from 0, so their count is the first number that does not exist. The
        // setup data belongs to the connection and has to be read before disconnecting.
        const int screens = xcb_setup_roots_length(xcb_get_setup(c));
        xcb_disconnect(c);
        // Any screen suffix is cut off first: with one screen, both ":0" and ":0.0" become ":0.1".
        const QString display = m_liveX11.section(u'.', 0, 0) + u'.' + QString::number(screens);
        setEnvironment({{"DISPLAY", display}});
        char name[] = "griffkompass";
        char *argv[] = {name, nullptr};
        const auto reason = DisplayCheck(1, argv).problem();
        QVERIFY(reason);
        QVERIFY2(reason->contains("lässt sich nicht öffnen (DISPLAY=" + display + ")"),
                 qPrintable(*reason));
        // The screen that is there passes.
        setEnvironment({{"DISPLAY", m_liveX11.section(u'.', 0, 0) + QStringLiteral(".0")}});
        // The counterpart: the same server is accepted with screen 0, so the refusal above was due
        // to the screen number alone.
        QVERIFY(!DisplayCheck(1, argv).problem());

        // Starts from the environment that setEnvironment() left behind, so no Wayland variable is
        // set and DISPLAY alone decides.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("DISPLAY", display);
        QString err;
        runProgramThatCannotStart(env, err);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(err.contains("lässt sich nicht öffnen"), qPrintable(err));
    }

    // The display lets the check in but refuses Qt's own connection: the
    // program still says its line and exits with 1, where Qt would abort.
    void connectionRefusedAfterTheCheck()
    {
        if (m_liveX11.isEmpty())
            QSKIP("needs a live X display: run through with-desktop");
        // Turns the display name into its socket file: ":0.0" loses the colon and the screen and
        // gives X0.
        const QString live =
            QStringLiteral("/tmp/.X11-unix/X%1").arg(m_liveX11.mid(1).section(u'.', 0, 0));
        const QString socket = "/tmp/.X11-unix/X" + m_deadX11.mid(1);
        FirstClientOnly server(socket, live);
        QVERIFY2(server.listening(), qPrintable(socket));
        // Runs on every way out, including a failed check, so that the number is free again for
        // the next run.
        auto removeSocket = qScopeGuard([&] { QFile::remove(socket); });

        // Started by hand and not through runProgramThatCannotStart(), whose waitForFinished()
        // blocks this thread: the relay would forward nothing and the check could not get in.
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A platform such as offscreen, inherited from the caller, would keep the program from
        // connecting to the display at all.
        env.remove("QT_QPA_PLATFORM");
        env.insert("DISPLAY", m_deadX11);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(GRIFFKOMPASS_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        // The server's event loop runs while the program starts.
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 15000);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        // Shows that a second connection was really made and refused. Without it, the same line
        // could come from the check itself, and the case meant here would not have been tested.
        QVERIFY2(server.clients() >= 2, qPrintable(err));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // Compares the whole output, so anything that Qt prints about the refused connection fails
        // the test too.
        QCOMPARE(err, "Griffkompass braucht eine grafische Oberfläche, aber die Anzeige lässt sich "
                      "nicht öffnen (DISPLAY=" +
                          m_deadX11 + ").\n");
    }

    // The whole program, as a user meets it: one line, exit code 1, no abort.
    void programSaysItAndExitsWithOne_data()
    {
        QTest::addColumn<Environment>("env");
        QTest::addColumn<QString>("says");
        const QString cannotOpen = QStringLiteral("lässt sich nicht öffnen");
        QTest::newRow("no display at all") << Environment{} << QStringLiteral("keine Anzeige");
        QTest::newRow("dead X display") << Environment{{"DISPLAY", m_deadX11}} << cannotOpen;
        QTest::newRow("garbage") << Environment{{"DISPLAY", "garbage:::"}} << cannotOpen;
        QTest::newRow("dead Wayland")
            << Environment{{"WAYLAND_DISPLAY", "wayland-stale"}} << cannotOpen;
        QTest::newRow("Wayland that never answers")
            << Environment{{"WAYLAND_DISPLAY", "wayland-silent"}} << cannotOpen;
    }
    void programSaysItAndExitsWithOne()
    {
        QFETCH(Environment, env);
        QFETCH(QString, says);
        // Clears the same variables as setEnvironment(), but in a copy for the child; this process
        // keeps its own.
        QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
            penv.remove(name);
        penv.insert("XDG_RUNTIME_DIR", m_runtime.path());
        for (const auto &[name, value] : env)
            penv.insert(QString::fromLatin1(name), value);
        QString err;
        runProgramThatCannotStart(penv, err);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(err.contains(says), qPrintable(err));
    }
};

// Makes a QCoreApplication, so the test itself runs without a display and can change the display
// variables freely, while still having the event loop that the relay needs.
QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "display_check_test.moc"
