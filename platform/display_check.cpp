#include "platform/display_check.h"

#include <QStringList>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace griffkompass {

namespace {

const char *variable(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The value of a Qt argument such as "-platform NAME" (or "--platform NAME"),
// or nothing.
const char *argument(int argc, char **argv, std::string_view name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--"))
            arg.remove_prefix(1);
        if (arg == name)
            return argv[i + 1];
    }
    return nullptr;
}

// Opens a connection as Qt's xcb platform would: this also catches a refused
// authorisation. A screen number the server does not have (":0.1" on a
// server with one screen) opens too, but Qt aborts on it.
xcb_connection_t *openX11(const char *display)
{
    int screen = 0;
    xcb_connection_t *c = xcb_connect(display, &screen);
    if (xcb_connection_has_error(c) == 0 && screen >= 0 &&
        screen < xcb_setup_roots_length(xcb_get_setup(c)))
        return c;
    xcb_disconnect(c);
    return nullptr;
}

// How long a compositor may take to answer the check's question.
constexpr int kWaylandAnswerMs = 3000;

int millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
                   .count());
}

// Reads the compositor's events until the answer to the check's sync request
// (wl_callback 2, event done) arrives, for at most kWaylandAnswerMs.
bool waylandAnswered(int fd, std::chrono::steady_clock::time_point start)
{
    constexpr std::uint32_t kCallback = 2;
    std::vector<std::byte> received;
    for (;;) {
        const int left = kWaylandAnswerMs - millisecondsSince(start);
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) <= 0)
            return false;
        std::byte chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            return false;
        if (n > 0)
            received.insert(received.end(), chunk, chunk + n);
        // Each event: the object, then its size (upper 16 bits) and opcode.
        while (received.size() >= 8) {
            std::uint32_t header[2];
            std::memcpy(header, received.data(), sizeof(header));
            const std::size_t size = header[1] >> 16;
            if (size < 8 || size % 4 != 0)
                return false;
            if (header[0] == kCallback && (header[1] & 0xffff) == 0)
                return true;
            if (received.size() < size)
                break;
            received.erase(received.begin(), received.begin() + std::ptrdiff_t(size));
        }
    }
}

// A compositor listens on its socket and answers what it is asked; a socket
// file alone may be left by a dead one, and a compositor that takes the
// connection but never answers would hold Qt's start without end. The check
// asks the core protocol's first question (wl_display.sync) and waits a
// bounded time for the answer: by hand, as the client library's round trip
// waits for ever.
bool waylandAnswers(const char *display)
{
    if (variable("WAYLAND_SOCKET"))
        return true; // handed over already connected
    const auto start = std::chrono::steady_clock::now();
    std::string path = display;
    if (path.front() != '/') {
        const char *runtime = variable("XDG_RUNTIME_DIR");
        if (!runtime)
            return false;
        path = std::string(runtime) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Bounds connecting too: a compositor that takes no connections any
    // more fills its queue, and then connecting waits.
    const timeval bound{kWaylandAnswerMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof(bound));
    // wl_display (object 1), request sync (opcode 0), 12 bytes, new callback 2.
    const std::uint32_t sync[3] = {1, 12u << 16, 2};
    const bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
        ::send(fd, sync, sizeof(sync), MSG_NOSIGNAL) == ssize_t(sizeof(sync)) &&
        waylandAnswered(fd, start);
    ::close(fd);
    return ok;
}

// A display name as the message shows it: on one line, whatever it holds,
// and short enough to read.
QString shown(const char *value)
{
    constexpr qsizetype kLongest = 60;
    QString text = QString::fromLocal8Bit(value);
    if (text.size() > kLongest)
        text = text.left(kLongest - 1) + QChar(u'…');
    for (QChar &c : text) {
        if (!c.isPrint())
            c = u'?';
    }
    return text;
}

} // namespace

DisplayCheck::DisplayCheck(int argc, char **argv)
{
    // Where each value came from, as the message names it.
    const char *x11 = argument(argc, argv, "-display");
    const QString x11Source = x11 ? QStringLiteral("-display ") : QStringLiteral("DISPLAY=");
    if (!x11)
        x11 = variable("DISPLAY");
    const char *wayland = variable("WAYLAND_DISPLAY");

    bool tryX11 = true;
    bool tryWayland = true;
    const char *platform = argument(argc, argv, "-platform");
    const QString platformSource =
        platform ? QStringLiteral("-platform ") : QStringLiteral("QT_QPA_PLATFORM=");
    if (!platform)
        platform = variable("QT_QPA_PLATFORM");
    if (platform) {
        tryX11 = tryWayland = false;
        for (const QString &entry : QString::fromLocal8Bit(platform).split(u';')) {
            const QString name = entry.section(u':', 0, 0).trimmed();
            if (name == u"xcb")
                tryX11 = true;
            else if (name.startsWith(u"wayland"))
                tryWayland = true;
            else if (!name.isEmpty())
                return;
        }
    }
    if (!(tryX11 && x11) && !(tryWayland && wayland)) {
        const QString noDisplay = QStringLiteral(
            "Griffkompass braucht eine grafische Oberfläche, aber es ist keine Anzeige da (%1).");
        if (tryX11 && tryWayland)
            m_problem =
                noDisplay.arg(QStringLiteral("weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt"));
        else // the platform asked for rules out the display that is there
            m_problem = noDisplay.arg(
                QStringLiteral("%1 ist nicht gesetzt, und %2%3 verlangt es")
                    .arg(tryX11 ? QStringLiteral("DISPLAY") : QStringLiteral("WAYLAND_DISPLAY"),
                         platformSource, shown(platform)));
        m_cannotOpen = *m_problem;
        return;
    }

    QStringList tried;
    if (tryX11 && x11)
        tried << x11Source + shown(x11);
    if (tryWayland && wayland)
        tried << QStringLiteral("WAYLAND_DISPLAY=") + shown(wayland);
    m_cannotOpen =
        QStringLiteral("Griffkompass braucht eine grafische Oberfläche, aber die Anzeige "
                       "lässt sich nicht öffnen (%1).")
            .arg(tried.join(QStringLiteral(", ")));
    if (tryX11 && x11)
        m_x11 = openX11(x11);
    if (m_x11)
        m_lost = QStringLiteral("Griffkompass braucht eine grafische Oberfläche, aber die "
                                "Verbindung zur Anzeige ist abgebrochen (%1).")
                     .arg(x11Source + shown(x11));
    else if (!(tryWayland && wayland && waylandAnswers(wayland)))
        m_problem = m_cannotOpen;
}

DisplayCheck::~DisplayCheck() { close(); }

int DisplayCheck::x11Socket() const { return m_x11 ? xcb_get_file_descriptor(m_x11) : -1; }

void DisplayCheck::close()
{
    if (m_x11)
        xcb_disconnect(m_x11);
    m_x11 = nullptr;
}

} // namespace griffkompass
