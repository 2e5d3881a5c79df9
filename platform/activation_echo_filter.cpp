/*
 * Swallows client messages of type _NET_ACTIVE_WINDOW by returning true, which keeps them from Qt;
 * everything else passes on with false.
 */
#include "platform/activation_echo_filter.h"

#include "platform/x11_connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace griffkompass {

bool ActivationEchoFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks an event as sent by a client, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    if (m_activeWindowAtom == 0) {
        xcb_connection_t *c = x11::qtConnection();
        if (!c)
            return false;
        const char name[] = "_NET_ACTIVE_WINDOW";
        // With true, the server creates no atom: if the name is unknown the reply holds 0, and the
        // next client message asks again.
        const x11::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, true, uint16_t(std::strlen(name)), name), nullptr));
        if (!reply)
            return false;
        m_activeWindowAtom = reply->atom;
    }
    const auto *clientMessage = static_cast<const xcb_client_message_event_t *>(message);
    return m_activeWindowAtom != 0 && clientMessage->type == m_activeWindowAtom;
}

} // namespace griffkompass
