#pragma once
// The window manager's frame of a top-level window, where the windowing system
// reports it apart from Qt: WindowFrameX11.cpp reads X11's _NET_FRAME_EXTENTS;
// elsewhere (WindowFrameNone.cpp) Qt's own frame margins are all there is, less
// the shadows of Qt's own title bar on Wayland (WaylandShadowsQtWayland.cpp).
#include <QByteArray>
#include <QMargins>

#include <optional>

class QWidget;
class QWindow;

// The frame as the window manager announces it now; nullopt where it has not
// (yet) or the windowing system has no such announcement.
std::optional<QMargins> WindowManagerFrame(const QWidget* Window);

// Whether Qt's own frame margins are the frame for good once the window has a
// native window: not on X11, where the window manager frames a window only
// after mapping it and announces the frame when done.
bool QtFrameMarginsFinal();

// Whether a native event (as a QAbstractNativeEventFilter sees it) may have
// changed Window's frame, so that it should be read again.
bool FrameMayHaveChanged(const QWidget* Window, const QByteArray& EventType, void* Message);

// The part of Qt's frame margins that is no part of the window as the
// compositor sees it: the shadows that Qt's own title bar on Wayland draws
// around the window (Qt 6.8's Adwaita one, which GNOME sessions get), outside
// the window geometry Qt gives the compositor. None elsewhere.
QMargins QtFrameShadows(const QWindow* Window);
