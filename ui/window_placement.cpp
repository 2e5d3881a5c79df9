#include "ui/window_placement.h"

#include "ui/x11_connection.h"

#include <QBasicTimer>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace griffkompass::placement {

namespace {

using x11::Reply;

// Left, right, top, bottom as _NET_FRAME_EXTENTS holds them; none when unset.
std::optional<QMargins> frameExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t atom)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, false, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4 * sizeof(uint32_t))
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

bool supports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t supported, xcb_atom_t feature)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, false, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + n, feature) != atoms + n;
}

// The window a window manager names on the root as its own, and on itself
// again, while it runs. A manager that was killed leaves the root's
// properties behind, but its check window goes with it.
bool windowManagerRuns(xcb_connection_t *c, xcb_window_t root, xcb_atom_t check)
{
    const auto checkWindow = [&](xcb_window_t window) -> std::optional<xcb_window_t> {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, false, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t))
            return std::nullopt;
        return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    };
    const std::optional<xcb_window_t> named = checkWindow(root);
    return named && checkWindow(*named) == named;
}

// The atoms placement asks the window manager about.
struct Atoms
{
    xcb_atom_t supported, request, extents, check;
};

// Interned at one round trip; none when the server answers none.
std::optional<Atoms> internAtoms(xcb_connection_t *c)
{
    const std::array<const char *, 4> names = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                               "_NET_FRAME_EXTENTS", "_NET_SUPPORTING_WM_CHECK"};
    std::array<xcb_intern_atom_cookie_t, 4> cookies{};
    for (size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(c, false, uint16_t(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, 4> atoms{};
    bool all = true;
    for (size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        all = all && reply;
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    if (!all)
        return std::nullopt;
    return Atoms{atoms[0], atoms[1], atoms[2], atoms[3]};
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The frame around a shown window on the screen, in the screen's pixels,
// once the window manager has framed it: from _NET_FRAME_EXTENTS where the
// manager publishes them, else the window it put the client in.
std::optional<QRect> frameOnScreen(xcb_connection_t *c, xcb_window_t window, const Atoms &atoms)
{
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const xcb_window_t root = rootOf(c);
    if (supports(c, root, atoms.supported, atoms.extents)) {
        const std::optional<QMargins> extents = frameExtents(c, window, atoms.extents);
        const Reply<xcb_get_geometry_reply_t> size(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
        if (!extents || !size || !place)
            return std::nullopt;
        return QRect(place->dst_x, place->dst_y, size->width, size->height).marginsAdded(*extents);
    }
    xcb_window_t top = window;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    if (top == window)
        return std::nullopt; // not framed yet
    const Reply<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    if (!frame)
        return std::nullopt;
    return QRect(frame->x, frame->y, frame->width + 2 * frame->border_width,
                 frame->height + 2 * frame->border_width);
}

// Centres a window's frame once more after it shows, as soon as the window
// manager has framed it. Where the manager told the frame before the window
// showed, it is centred already and stays put; where it did not, or late,
// the window moves once. Later moves are the user's.
class FrameCorrection : public QObject
{
public:
    FrameCorrection(QWidget &window, const QRect &over, const QRect &within, const Atoms &atoms)
        : QObject(&window), m_window(window), m_over(over), m_within(within), m_atoms(atoms)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_timer.isActive()) {
            m_window.removeEventFilter(this);
            m_timer.start(kInterval, this);
        }
        return QObject::eventFilter(watched, event);
    }

    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != m_timer.timerId())
            return;
        xcb_connection_t *c = x11::qtConnection();
        const std::optional<QRect> device =
            c ? frameOnScreen(c, xcb_window_t(m_window.winId()), m_atoms) : std::nullopt;
        // A manager may map the frame before it has put it in its place
        // (blackbox did): the frame counts once it has stayed put a while.
        m_steady = device && device == m_last ? m_steady + 1 : 0;
        m_last = device;
        if (m_steady < kSteadyTicks && ++m_tries < kTries)
            return;
        m_timer.stop();
        if (device) {
            const qreal scale = m_window.devicePixelRatioF();
            const QPoint at(qRound(device->x() / scale), qRound(device->y() / scale));
            const QSize size(qRound(device->width() / scale), qRound(device->height() / scale));
            const QPoint by = centredTopLeft(m_over, size, m_within) - at;
            if (!by.isNull())
                m_window.move(m_window.pos() + by);
        }
        deleteLater();
    }

private:
    // A window manager frames a window within milliseconds of its showing.
    static constexpr int kInterval = 10;
    static constexpr int kTries = 300;
    static constexpr int kSteadyTicks = 5;

    QWidget &m_window;
    QRect m_over;
    QRect m_within;
    Atoms m_atoms;
    QBasicTimer m_timer;
    int m_tries = 0;
    std::optional<QRect> m_last;
    int m_steady = 0;
};

} // namespace

QPoint centredTopLeft(const QRect &over, QSize frame, const QRect &within)
{
    QRect rect(QPoint(0, 0), frame);
    rect.moveCenter(over.center());
    return {std::max(rect.left(), within.left()), std::max(rect.top(), within.top())};
}

QScreen *screenForNewWindow()
{
    if (QScreen *underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
}

QMargins expectedFrame(QWidget &window)
{
    xcb_connection_t *c = x11::qtConnection();
    if (!c)
        return {};
    const auto id = xcb_window_t(window.winId());

    const std::optional<Atoms> atoms = internAtoms(c);
    if (!atoms)
        return {};
    const auto [supported, request, extents, check] = *atoms;
    if (const auto known = frameExtents(c, id, extents))
        return *known;

    const xcb_window_t root = rootOf(c);
    if (!windowManagerRuns(c, root, check) || !supports(c, root, supported, request))
        return {};
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    // The window manager answers by setting the property, usually within a
    // millisecond; one that never does costs this wait once per window.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(100);
    while (steady_clock::now() < deadline) {
        if (const auto known = frameExtents(c, id, extents))
            return *known;
        std::this_thread::sleep_for(microseconds(250));
    }
    return {};
}

void centreFrameOver(QWidget &window, const QRect &over, const QRect &within)
{
    // The window manager counts in the screen's pixels, Qt's geometry in
    // its own scaled ones (QT_SCALE_FACTOR).
    const QMargins device = expectedFrame(window);
    const qreal scale = window.devicePixelRatioF();
    const auto scaled = [scale](int pixels) { return qRound(pixels / scale); };
    const QMargins frame(scaled(device.left()), scaled(device.top()), scaled(device.right()),
                         scaled(device.bottom()));
    const QPoint frameTopLeft = centredTopLeft(over, window.size().grownBy(frame), within);
    // The window was created above, so Qt places its client area.
    window.move(frameTopLeft + QPoint(frame.left(), frame.top()));
    xcb_connection_t *c = x11::qtConnection();
    if (!c)
        return;
    if (const std::optional<Atoms> atoms = internAtoms(c);
        atoms && windowManagerRuns(c, rootOf(c), atoms->check))
        new FrameCorrection(window, over, within, *atoms);
}

} // namespace griffkompass::placement
