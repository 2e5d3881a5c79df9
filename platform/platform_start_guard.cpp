#include "platform/platform_start_guard.h"

#include <QList>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>

namespace griffkompass {

namespace {

// A message as Qt gave it, with copies of its context's texts.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

std::mutex heldMutex;
QList<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;
std::atomic<bool> platformStarted = false;

// The lines as bytes, ready before a signal handler may write one.
std::string cannotOpenLine;
std::string lostLine;
std::atomic<const std::string *> lossLine = nullptr;
std::atomic<int> watchedSocket = -1;
std::atomic<xcb_connection_t *> qtConnection = nullptr;

// A crash on a reply that never came, and the end of a write to a connection
// the server has closed (libxcb writes without MSG_NOSIGNAL).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGPIPE};
struct sigaction previousActions[std::size(kCrashSignals)];

// How long a crash waits for the server's end to show on the watched socket:
// a server that is being ended closes its clients one after another.
constexpr int kCrashWaitMs = 1000;

int millisecondsSince(const timespec &start)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

// Whether the watched X server has gone, waiting up to `waitMs` for it to
// close the check's connection. Reads away whatever the server sent there,
// which nothing else reads. Only calls a signal handler may make.
bool serverGone(int waitMs)
{
    const int fd = watchedSocket;
    if (fd < 0)
        return false;
    const int savedErrno = errno;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    bool gone = false;
    for (;;) {
        char buffer[256];
        ssize_t n = 0;
        while ((n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            gone = true;
            break;
        }
        const int left = waitMs - millisecondsSince(start);
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, left);
    }
    errno = savedErrno;
    return gone;
}

[[noreturn]] void sayAndExit(const std::string &line)
{
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno != EINTR)
            break;
        done += std::size_t(std::max<ssize_t>(n, 0));
    }
    // The application is half made, or its display is gone: nothing of it
    // may run down.
    std::_Exit(1);
}

void onCrash(int signal, siginfo_t *info, void *)
{
    if (serverGone(kCrashWaitMs))
        sayAndExit(*lossLine.load());
    // A fault of the program's own: left to what handled it before, core
    // and all. Returning repeats a fault; a signal sent, or a broken pipe,
    // is sent again.
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] == signal)
            ::sigaction(signal, &previousActions[i], nullptr);
    }
    if (signal == SIGPIPE || info->si_code <= 0)
        ::raise(signal);
}

// Until Qt sets its own, which says the broken connection through Qt's
// messages, Xlib would print its own words and exit: a server that goes
// away while Qt opens its Xlib display.
int onXlibIOError(Display *) { sayAndExit(*lossLine.load()); }

// Qt's connection can break a moment before the server's end shows on the
// check's, and Qt warns of what it cannot do on a broken one (a window icon
// "exceeds maximum xcb request length") before it says the break.
bool qtConnectionBroken()
{
    xcb_connection_t *c = qtConnection;
    return c && xcb_connection_has_error(c);
}

void guardingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const bool started = platformStarted;
    // Qt's own words when its X connection breaks, then Xlib's, and its exit;
    // or anything else said or aborted on once the server has gone.
    if (text.startsWith(u"The X11 connection broke") ||
        ((started || type == QtFatalMsg) && (qtConnectionBroken() || serverGone(0))))
        sayAndExit(*lossLine.load());
    // Qt's last word when no platform plugin could start; it aborts after it.
    if (!started && type == QtFatalMsg &&
        text.contains(u"no Qt platform plugin could be initialized"))
        sayAndExit(cannotOpenLine);
    if (started || type == QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    const std::lock_guard lock(heldMutex);
    held.append({type, context.category, context.file, context.function, context.line, text});
}

void passOnHeld()
{
    QList<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage &m : messages) {
        const auto text = [](const QByteArray &bytes) {
            return bytes.isNull() ? nullptr : bytes.constData();
        };
        const QMessageLogContext context(text(m.file), m.line, text(m.function), text(m.category));
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace

PlatformStartGuard::PlatformStartGuard(const QString &cannotOpen, const QString &lost,
                                       int x11Socket)
{
    cannotOpenLine = cannotOpen.toStdString() + '\n';
    lostLine = (lost.isEmpty() ? cannotOpen : lost).toStdString() + '\n';
    lossLine = &cannotOpenLine;
    watchedSocket = x11Socket;
    qtConnection = nullptr;
    platformStarted = false;
    previousHandler = qInstallMessageHandler(guardingHandler);
    struct sigaction action = {};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &action, &previousActions[i]);
    XSetIOErrorHandler(onXlibIOError);
}

PlatformStartGuard::~PlatformStartGuard()
{
    watchedSocket = -1;
    qtConnection = nullptr;
    // Qt's handler, once set, stays.
    if (const XIOErrorHandler current = XSetIOErrorHandler(nullptr); current != onXlibIOError)
        XSetIOErrorHandler(current);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &previousActions[i], nullptr);
    qInstallMessageHandler(previousHandler);
    passOnHeld();
}

void PlatformStartGuard::started(xcb_connection_t *qtX11Connection)
{
    if (m_started)
        return;
    m_started = true;
    qtConnection = qtX11Connection;
    if (!qtX11Connection)
        watchedSocket = -1;
    lossLine = &lostLine;
    platformStarted = true;
    passOnHeld();
}

} // namespace griffkompass
