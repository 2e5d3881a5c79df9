/*
 * Checks the platform name first, since a native interface alone does not prove that an X11
 * connection exists.
 */
#include "platform/x11_connection.h"

#include <QGuiApplication>

namespace griffkompass::x11 {

xcb_connection_t *qtConnection()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace griffkompass::x11
