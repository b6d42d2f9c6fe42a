// The frame on X11: the window manager frames a window only once it is mapped
// and announces the frame in _NET_FRAME_EXTENTS, which is read here afresh and
// watched in the native property, configure and reparent events.
#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>

// The frame as the X11 window manager announces it in _NET_FRAME_EXTENTS, read
// afresh: Qt keeps the frame it found first, which under openbox may be taken
// before the window manager has set the property, without the title bar.
std::optional<QMargins> WindowManagerFrame(const QWidget* Window)
{
    // Only on the xcb platform: the offscreen one may offer the same interface
    // without a display.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->connection() || !Window->windowHandle() || !Window->windowHandle()->handle())
        return std::nullopt;
    xcb_connection_t* Connection = X11->connection();
    static const xcb_atom_t Extents = [Connection] {
        static constexpr char Name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr);
        const xcb_atom_t Atom = Reply ? Reply->atom : xcb_atom_t{XCB_NONE};
        std::free(Reply);
        return Atom;
    }();
    if (Extents == XCB_NONE)
        return std::nullopt;
    const auto Id = static_cast<xcb_window_t>(Window->internalWinId());
    xcb_get_property_reply_t* Reply = xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Id, Extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> Result;
    if (Reply && Reply->type == XCB_ATOM_CARDINAL && Reply->format == 32
        && xcb_get_property_value_length(Reply) == 16) {
        const auto* V = static_cast<const quint32*>(xcb_get_property_value(Reply));
        // left, right, top, bottom
        Result = QMargins(int(V[0]), int(V[2]), int(V[1]), int(V[3]));
    }
    std::free(Reply);
    return Result;
}

bool QtFrameMarginsFinal()
{
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

bool FrameMayHaveChanged(const QWidget* Window, const QByteArray& EventType, void* Message)
{
    if (EventType != "xcb_generic_event_t" || !Window->windowHandle() || !Window->windowHandle()->handle())
        return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    xcb_window_t Id = XCB_NONE;
    switch (Event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY:
        Id = reinterpret_cast<const xcb_property_notify_event_t*>(Event)->window;
        break;
    case XCB_CONFIGURE_NOTIFY:
        Id = reinterpret_cast<const xcb_configure_notify_event_t*>(Event)->window;
        break;
    case XCB_REPARENT_NOTIFY:
        Id = reinterpret_cast<const xcb_reparent_notify_event_t*>(Event)->window;
        break;
    default:
        return false;
    }
    return Id == static_cast<xcb_window_t>(Window->internalWinId());
}
