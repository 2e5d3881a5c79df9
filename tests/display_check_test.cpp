// Every way of having no usable display ends in one German line and exit
// code 1, before Qt could abort; a usable or a Qt-only platform passes.
#include "app/display_check.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace griffkompass;

namespace {

// A display number no X server listens on here.
QString deadX11Display()
{
    for (int n = 6000; n < 7000; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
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
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

using Environment = QList<QPair<QByteArray, QString>>;

// Runs the whole program in `env`. It must end normally with exit code 1
// after one line on stderr, which `err` receives.
void runProgramThatCannotStart(const QProcessEnvironment &env, QString &err)
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(GRIFFKOMPASS_PROGRAM), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(err.count('\n'), 1);
}

} // namespace

class DisplayCheckTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    QString m_deadX11;
    QString m_liveX11; // the display the test was started on, if any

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
        m_liveX11 = qEnvironmentVariable("DISPLAY");
        QVERIFY(m_runtime.isValid());
        m_deadX11 = deadX11Display();
        QVERIFY(!m_deadX11.isEmpty());
        QVERIFY(leaveStaleSocket(m_runtime.filePath("wayland-stale")));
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
        QTest::newRow("-display named as given, not as DISPLAY")
            << Environment{{"DISPLAY", m_deadX11}} << QStringList{"-display", "garbage:::"}
            << "(-display garbage:::)";
        // Shortened to 59 characters and an ellipsis.
        QTest::newRow("a long value is shortened")
            << Environment{{"DISPLAY", QString(10000, 'x')}} << QStringList{}
            << "DISPLAY=" + QString(59, 'x') + QChar(u'…') + ")";
        QTest::newRow("Wayland socket not there") << Environment{{"WAYLAND_DISPLAY", "wayland-9"}}
                                                  << QStringList{} << "WAYLAND_DISPLAY=wayland-9";
        QTest::newRow("Wayland socket left by a dead compositor")
            << Environment{{"WAYLAND_DISPLAY", "wayland-stale"}} << QStringList{}
            << "WAYLAND_DISPLAY=wayland-stale";
        QTest::newRow("Wayland socket by absolute path")
            << Environment{{"WAYLAND_DISPLAY", m_runtime.filePath("wayland-stale")}}
            << QStringList{} << "WAYLAND_DISPLAY=" + m_runtime.filePath("wayland-stale");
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
        QTest::newRow("-platform xcb with a dead display")
            << Environment{{"DISPLAY", m_deadX11}} << QStringList{"--platform", "xcb"}
            << "DISPLAY=" + m_deadX11;
        QTest::newRow("offscreen needs no display")
            << Environment{{"QT_QPA_PLATFORM", "offscreen"}} << QStringList{} << QString();
        QTest::newRow("-platform offscreen needs no display")
            << Environment{} << QStringList{"-platform", "offscreen"} << QString();
        QTest::newRow("a socket handed over")
            << Environment{{"WAYLAND_DISPLAY", "wayland-9"}, {"WAYLAND_SOCKET", "3"}}
            << QStringList{} << QString();
    }
    void unusableDisplaysAreNamed()
    {
        QFETCH(Environment, env);
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        setEnvironment(env);
        QList<QByteArray> storage{"griffkompass"};
        for (const QString &arg : args)
            storage << arg.toLocal8Bit();
        std::vector<char *> argv;
        for (QByteArray &arg : storage)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        const auto reason = unusableDisplay(int(storage.size()), argv.data());
        if (named.isEmpty()) {
            QVERIFY2(!reason, qPrintable(reason.value_or(QString())));
            return;
        }
        QVERIFY(reason);
        QVERIFY2(reason->startsWith("Griffkompass braucht eine grafische Oberfläche, aber "),
                 qPrintable(*reason));
        QVERIFY2(reason->contains(named), qPrintable(*reason));
        QVERIFY(!reason->contains('\n'));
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
        const int screens = xcb_setup_roots_length(xcb_get_setup(c));
        xcb_disconnect(c);
        const QString display = m_liveX11.section(u'.', 0, 0) + u'.' + QString::number(screens);
        setEnvironment({{"DISPLAY", display}});
        char name[] = "griffkompass";
        char *argv[] = {name, nullptr};
        const auto reason = unusableDisplay(1, argv);
        QVERIFY(reason);
        QVERIFY2(reason->contains("lässt sich nicht öffnen (DISPLAY=" + display + ")"),
                 qPrintable(*reason));
        // The screen that is there passes.
        setEnvironment({{"DISPLAY", m_liveX11.section(u'.', 0, 0) + QStringLiteral(".0")}});
        QVERIFY(!unusableDisplay(1, argv));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("DISPLAY", display);
        QString err;
        runProgramThatCannotStart(env, err);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(err.contains("lässt sich nicht öffnen"), qPrintable(err));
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
    }
    void programSaysItAndExitsWithOne()
    {
        QFETCH(Environment, env);
        QFETCH(QString, says);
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

QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "display_check_test.moc"
