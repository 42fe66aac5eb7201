/*
 * Empties a window's title in two steps: Qt's own title first, then, on X11, the UTF-8 name
 * property that Qt has filled with its fallback. The order matters, since Qt would write the
 * fallback over an earlier clearing.
 */
#include "qt/UQtNativeTitle.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef QOR_HAVE_XCB
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace qor {

namespace {

#ifdef QOR_HAVE_XCB
// Qt writes the fallback into the window manager's UTF-8 name only; the old WM_NAME keeps the empty
// title.
void ClearXcbName(QWidget& window) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // A window without a native handle is left alone; asking for winId would create one.
    if (!x11 || !window.testAttribute(Qt::WA_WState_Created)) return;
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        // A failed request yields no reply and counts as no atom.
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    };
    const xcb_atom_t netWmName = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    if (netWmName == xcb_atom_t{XCB_ATOM_NONE} || utf8 == xcb_atom_t{XCB_ATOM_NONE}) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        netWmName, utf8, 8, 0, "");
    // xcb holds requests in a buffer until it is flushed.
    xcb_flush(connection);
}
#endif

} // namespace

void SetEmptyWindowTitle(QWidget& window) {
    window.setWindowTitle(QString());
#ifdef QOR_HAVE_XCB
    ClearXcbName(window);
#endif
}

} // namespace qor
