// A window manager that was killed leaves its root properties behind, among
// them _NET_SUPPORTED with _NET_REQUEST_FRAME_EXTENTS. The frame is asked for
// only while a manager runs, so that no start waits for an answer that never
// comes. Run through end_to_end/with-desktop --no-wm: this test plays the
// manager's part, and listens on the root for what the program asks.
#include "platform/window_frames.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace griffkompass;

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

void setWindowProperty(xcb_connection_t *c, xcb_window_t on, xcb_atom_t property,
                       xcb_window_t value)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, property, XCB_ATOM_WINDOW, 32, 1, &value);
}

// What the program asks of the manager before it first shows a window.
QMargins expectedFrame(QWidget &window)
{
    const std::optional<WindowFrames> frames = WindowFrames::connect();
    return frames ? frames->expected(window.winId()) : QMargins();
}

} // namespace

class StaleWindowManagerTest : public QObject
{
    Q_OBJECT

    xcb_connection_t *m_listener = nullptr; // also plays the window manager
    xcb_window_t m_root = 0;

    // A window as a manager makes to show that it runs: it names itself.
    xcb_window_t makeCheckWindow()
    {
        const xcb_window_t w = xcb_generate_id(m_listener);
        xcb_create_window(m_listener, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t check = atom(m_listener, "_NET_SUPPORTING_WM_CHECK");
        setWindowProperty(m_listener, w, check, w);
        setWindowProperty(m_listener, m_root, check, w);
        return w;
    }

    // How many frame requests reached the root since the last call. The
    // program's requests all came before its replies; one round trip here
    // brings every event they caused.
    int frameRequestsSeen()
    {
        const xcb_atom_t request = atom(m_listener, "_NET_REQUEST_FRAME_EXTENTS");
        std::free(xcb_get_input_focus_reply(m_listener, xcb_get_input_focus(m_listener), nullptr));
        int seen = 0;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_listener)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<xcb_client_message_event_t *>(event)->type == request)
                ++seen;
            std::free(event);
        }
        return seen;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), "xcb");
        m_listener = xcb_connect(nullptr, nullptr);
        QVERIFY(xcb_connection_has_error(m_listener) == 0);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_listener)).data->root;
        const xcb_atom_t check = atom(m_listener, "_NET_SUPPORTING_WM_CHECK");
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_listener, xcb_get_property(m_listener, false, m_root, check, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        const bool managed = reply && xcb_get_property_value_length(reply) > 0;
        std::free(reply);
        QVERIFY2(!managed, "run through with-desktop --no-wm");

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_listener, m_root, XCB_CW_EVENT_MASK, &mask);
        const xcb_atom_t frameRequest = atom(m_listener, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_change_property(m_listener, XCB_PROP_MODE_REPLACE, m_root,
                            atom(m_listener, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1,
                            &frameRequest);
        xcb_flush(m_listener);
    }

    // The control: with a manager that runs, the frame is asked for.
    void aRunningManagerIsAsked()
    {
        const xcb_window_t check = makeCheckWindow();
        frameRequestsSeen();
        QWidget window;
        window.resize(200, 100);
        expectedFrame(window);
        QCOMPARE(frameRequestsSeen(), 1);
        xcb_destroy_window(m_listener, check);
        xcb_flush(m_listener);
    }

    // Killed: its check window is gone, the root still names it and still
    // lists the frame request.
    void aKilledManagerIsNotAsked()
    {
        xcb_destroy_window(m_listener, makeCheckWindow());
        frameRequestsSeen();
        QWidget window;
        window.resize(200, 100);
        QCOMPARE(expectedFrame(window), QMargins());
        QCOMPARE(frameRequestsSeen(), 0);
    }

    void cleanupTestCase()
    {
        if (m_listener)
            xcb_disconnect(m_listener);
    }
};

QTEST_MAIN(StaleWindowManagerTest)
#include "stale_window_manager_test.moc"
