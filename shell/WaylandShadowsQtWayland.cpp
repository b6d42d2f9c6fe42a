// Qt's own title bars on Wayland draw into the window's surface, and some of
// them draw shadows around it too, inside QWindow::frameMargins() but outside
// the window geometry (xdg_surface.set_window_geometry) that the compositor
// shows and frames as the window. Only Qt's Wayland client knows them.
#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <QtWaylandClient/private/qwaylandwindow_p.h>

QMargins QtFrameShadows(const QWindow* Window)
{
    // Also "wayland-egl" and the like.
    if (!Window || !Window->handle() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    auto* Wayland = qobject_cast<QtWaylandClient::QWaylandWindow*>(
        Window->nativeInterface<QNativeInterface::Private::QWaylandWindow>());
    const QtWaylandClient::QWaylandAbstractDecoration* TitleBar = Wayland ? Wayland->decoration() : nullptr;
    return TitleBar ? TitleBar->margins(QtWaylandClient::QWaylandAbstractDecoration::ShadowsOnly) : QMargins();
}
