/*
 * Asks the X server about window frames with blocking round trips over Qt's connection. connect()
 * interns the atoms that the other methods rely on. Before a window shows, expected() reads its
 * extents property or asks the manager to set it and polls for the answer; afterwards onScreen()
 * measures the real frame, from the extents or by climbing the window tree. Nothing is cached but
 * the atoms, so a manager that starts or ends between calls is noticed.
 */
#include "platform/window_frames.h"

#include "platform/x11_connection.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace griffkompass {

namespace {

using x11::Reply;

// Left, right, top, bottom as _NET_FRAME_EXTENTS holds them; none when unset.
std::optional<QMargins> frameExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t atom)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, false, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Anything but four 32-bit values, 16 bytes in all, counts as unset, which also covers a
    // missing property.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4 * sizeof(uint32_t))
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, hence the swap: 1, 1, 30, 2 in the property becomes
    // QMargins(1, 30, 1, 2).
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

bool supports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t supported, xcb_atom_t feature)
{
    // The length is in 32-bit units, so up to 4096 atoms are read. A missing property gives n = 0
    // and thus false.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, false, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + n, feature) != atoms + n;
}

// The window a window manager names on the root as its own, and on itself
// again, while it runs.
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
    // The second look exposes a stale root property: once the named window is gone, asking it
    // fails and the result is false.
    return named && checkWindow(*named) == named;
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    // The root of the first screen; the others are not considered.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The frame around a shown window on the screen, in the screen's pixels,
// once the window manager has framed it: from _NET_FRAME_EXTENTS where the
// manager publishes them, else the window it put the client in.
std::optional<QRect> frameOnScreen(xcb_connection_t *c, xcb_window_t window, xcb_atom_t supported,
                                   xcb_atom_t extentsAtom)
{
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // A window that is unmapped, or has an unmapped ancestor, has no frame on the screen yet.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const xcb_window_t root = rootOf(c);
    if (supports(c, root, supported, extentsAtom)) {
        const std::optional<QMargins> extents = frameExtents(c, window, extentsAtom);
        const Reply<xcb_get_geometry_reply_t> size(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        // The window's own origin translated to root coordinates, since its geometry is relative
        // to its parent. A client of 800x600 at (101, 130) with margins 1, 30, 1, 2 gives a frame
        // of 802x632 at (100, 100).
        const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
        if (!extents || !size || !place)
            return std::nullopt;
        return QRect(place->dst_x, place->dst_y, size->width, size->height).marginsAdded(*extents);
    }
    // Climbs from the client to the ancestor directly below the root, however many windows the
    // manager nested in between.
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
    // X gives the position of the border's outer corner but a size without the border, so both
    // sides are added: width 800 with border 2 makes 804.
    return QRect(frame->x, frame->y, frame->width + 2 * frame->border_width,
                 frame->height + 2 * frame->border_width);
}

} // namespace

std::optional<WindowFrames> WindowFrames::connect()
{
    xcb_connection_t *c = x11::qtConnection();
    if (!c)
        return std::nullopt;
    // Interned at one round trip.
    const std::array<const char *, 4> names = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                               "_NET_FRAME_EXTENTS", "_NET_SUPPORTING_WM_CHECK"};
    std::array<xcb_intern_atom_cookie_t, 4> cookies{};
    // All four requests go out before the first reply is awaited; waiting inside this loop would
    // cost a round trip for each name.
    for (size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(c, false, uint16_t(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, 4> atoms{};
    bool all = true;
    // Runs on after a failure so that the reply to each cookie is still collected.
    for (size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        all = all && reply;
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    if (!all)
        return std::nullopt;
    // The order must match both the names above and the fields of Atoms.
    return WindowFrames(c, Atoms{atoms[0], atoms[1], atoms[2], atoms[3]});
}

bool WindowFrames::managerRuns() const
{
    return windowManagerRuns(m_c, rootOf(m_c), m_atoms.check);
}

QMargins WindowFrames::expected(WId window) const
{
    const auto id = xcb_window_t(window);
    // An answer already on the window spares the request and the wait.
    if (const auto known = frameExtents(m_c, id, m_atoms.extents))
        return *known;

    const xcb_window_t root = rootOf(m_c);
    // The manager check comes first because a killed manager's list of supported features stays on
    // the root, and trusting it would mean waiting the full time for nobody.
    if (!windowManagerRuns(m_c, root, m_atoms.check) ||
        !supports(m_c, root, m_atoms.supported, m_atoms.request))
        return {};
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = m_atoms.request;
    // Sent to the root with the substructure masks, the event reaches the client that manages its
    // children, the window manager.
    xcb_send_event(m_c, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // The request may still sit in the local buffer; it has to leave before waiting for its effect
    // makes sense.
    xcb_flush(m_c);
    // The window manager answers by setting the property, usually within a
    // millisecond; one that never does costs this wait once per window.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(100);
    while (steady_clock::now() < deadline) {
        // Each look is a round trip followed by a 250 microsecond pause, so at most about 400
        // looks fit into the 100 ms.
        if (const auto known = frameExtents(m_c, id, m_atoms.extents))
            return *known;
        std::this_thread::sleep_for(microseconds(250));
    }
    return {};
}

std::optional<QRect> WindowFrames::onScreen(WId window) const
{
    return frameOnScreen(m_c, xcb_window_t(window), m_atoms.supported, m_atoms.extents);
}

} // namespace griffkompass
