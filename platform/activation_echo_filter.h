#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace griffkompass {

// Keeps Qt's idea of the active window in step with the X server's. To
// activate a window, Qt asks the window manager with a _NET_ACTIVE_WINDOW
// message to the root window; that message comes back to the program too,
// and Qt takes it for an activation. Where the window manager declines
// (openbox does when Info is pressed while a key it saw differently holds it
// down), the X focus stays on the main window while Qt believes the about
// box active: keys then go to the box, and once it is hidden no window of
// the program is active any more, for good. Dropping the echo leaves
// activation to the focus events the X server sends.
class ActivationEchoFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    uint32_t m_activeWindowAtom = 0; // looked up at the first client message
};

} // namespace griffkompass
