/*
 * Sets WM_CLASS over Qt's own X connection, replacing any earlier value; winId() creates the
 * native window if there is none yet.
 */
#include "platform/window_class.h"

#include "platform/app_identity.h"
#include "platform/x11_connection.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <string>

namespace griffkompass {

void setWindowClass(QWidget &window)
{
    xcb_connection_t *c = x11::qtConnection();
    if (!c)
        return;
    // Instance and class, each ended by a NUL.
    std::string value = identity::kInstanceName;
    value += '\0';
    value += identity::kWindowClass;
    value += '\0';
    // The explicit length carries both NULs along, where a C string would end at the first.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, uint32_t(value.size()), value.data());
}

} // namespace griffkompass
