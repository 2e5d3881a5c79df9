#pragma once

// The X11 tools the end-to-end tests drive and read windows with (xdotool,
// xwininfo, xprop, xrandr), for tests run through with-desktop.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

#include <optional>
#include <utility>

namespace griffkompass::testing::desktop {

// Runs a tool and returns its output without the final newlines.
inline QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    while (out.endsWith('\n'))
        out.chop(1);
    return out;
}

// Waits until a visible window's title matches exactly (or, with `visible`
// false, until none does any more); returns its id.
inline QString findWindow(const QString &title, bool visible = true)
{
    const QString pattern = '^' + QRegularExpression::escape(title) + '$';
    for (int i = 0; i < 100; ++i) {
        int code = 0;
        const QString ids = run("xdotool", {"search", "--onlyvisible", "--name", pattern}, &code);
        if ((code == 0 && !ids.isEmpty()) == visible)
            return ids.section('\n', 0, 0);
        QTest::qWait(100);
    }
    return {};
}

// The client area on the screen.
inline QRect clientRect(const QString &id)
{
    const QString info = run("xwininfo", {"-id", id});
    auto number = [&](const char *field) {
        return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(field))
            .match(info)
            .captured(1)
            .toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

// The window the window manager framed the client in: the client's ancestor
// that is a child of the root; the client itself while it is not framed.
inline QString frameWindow(const QString &id)
{
    const QRegularExpression root("Root window id: (0x[0-9a-f]+)");
    const QRegularExpression parent("Parent window id: (0x[0-9a-f]+)");
    QString window = id;
    for (int depth = 0; depth < 10; ++depth) {
        const QString tree = run("xwininfo", {"-tree", "-id", window});
        const QString up = parent.match(tree).captured(1);
        if (up.isEmpty() || up == root.match(tree).captured(1))
            break;
        window = up;
    }
    return window;
}

// Whether the window manager publishes its frame's extents on the windows.
inline bool frameExtentsPublished()
{
    return run("xprop", {"-root", "_NET_SUPPORTED"}).contains("_NET_FRAME_EXTENTS");
}

// The whole window, title bar included, once the window manager has said how
// wide its frame is, or, where it never says, once it has framed the window;
// nothing if neither happens.
inline std::optional<QRect> frameRect(const QString &id)
{
    const bool published = frameExtentsPublished();
    const QRegularExpression extents("= (\\d+), (\\d+), (\\d+), (\\d+)$");
    for (int i = 0; i < 100; ++i) {
        if (!published) {
            const QString frame = frameWindow(id);
            if (frame != id)
                return clientRect(frame);
        } else if (const QRegularExpressionMatch m =
                       extents.match(run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
                   m.hasMatch()) {
            // left, right, top, bottom
            return clientRect(id).marginsAdded(
                QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                         m.captured(4).toInt()));
        }
        QTest::qWait(100);
    }
    return std::nullopt;
}

// The monitors as RandR reports them to programs.
inline QList<QRect> monitors()
{
    QList<QRect> result;
    const QRegularExpression line("^\\s*\\d+: \\S+ (\\d+)/\\d+x(\\d+)/\\d+\\+(-?\\d+)\\+(-?\\d+)");
    for (const QString &text : run("xrandr", {"--listmonitors"}).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch()) {
            result << QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                            m.captured(2).toInt());
        }
    }
    return result;
}

// An area of the screen as it shows now.
inline QImage grabScreen(const QRect &area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Grabs the area until the condition holds of it or `seconds` have gone;
// returns the last grab.
template <typename Condition>
QImage waitForScreen(const QRect &area, Condition holds, int seconds = 5)
{
    QImage image;
    for (int i = 0; i < seconds * 10; ++i) {
        image = grabScreen(area);
        if (holds(image))
            break;
        QTest::qWait(100);
    }
    return image;
}

// Starts a program as a desktop would, without the Qt settings the tests
// run under; `extra` adds to its environment, and a null value takes a
// variable out. Its errors go to the test's unless `channels` says otherwise.
inline bool startProgram(QProcess &program, const QString &path,
                         const QList<std::pair<QString, QString>> &extra = {},
                         QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
{
    program.setProcessChannelMode(channels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("QT_SCALE_FACTOR");
    for (const auto &[name, value] : extra) {
        if (value.isNull())
            env.remove(name);
        else
            env.insert(name, value);
    }
    program.setProcessEnvironment(env);
    program.start(path, {});
    return program.waitForStarted();
}

// Where a root button takes a click, in the main window's designed pixels.
inline QPoint rootButton(char letter)
{
    const QString order = QStringLiteral("CDEFGAH");
    constexpr int fills[] = {153, 193, 233, 273, 305, 345, 385};
    return {fills[order.indexOf(QLatin1Char(letter))] + 11, 382};
}

// Clicks in a window spaced beyond the double-click time, as a user's are,
// the pointer resting after each at `rest`. A click may hold the button down
// for `holdMs`, as a user's often does.
class SpacedClicks
{
public:
    void click(const QString &window, QPoint at, QPoint rest, int holdMs = 0)
    {
        const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (m_last.isValid() && m_last.elapsed() <= doubleClick)
            QTest::qWait(doubleClick + 1 - int(m_last.elapsed()));
        const QStringList press =
            holdMs > 0 ? QStringList{"mousedown", "1", "sleep", QString::number(holdMs / 1000.0),
                                     "mouseup",   "1"}
                       : QStringList{"click", "1"};
        run("xdotool", QStringList{"mousemove", "--window", window, QString::number(at.x()),
                                   QString::number(at.y())} +
                           press +
                           QStringList{"mousemove", "--window", window, QString::number(rest.x()),
                                       QString::number(rest.y())});
        m_last.start();
    }

private:
    QElapsedTimer m_last;
};

// Ends a program the test started: asked first, then made to.
inline void stopProgram(QProcess &program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished();
    }
}

} // namespace griffkompass::testing::desktop
