// A second wl_seat and wl_pointer beside Qt's, on Qt's own connection, see every
// button event the compositor sends the program, also those Qt then drops for
// a blocked window. Their listeners run where Qt dispatches its events.
#include "WaylandActivation.h"
#include "AttachedHelper.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Returns null for a null window, for one with no platform window yet and where the platform
// offers no native interface, so callers also use it to test whether a window can be named to the
// compositor at all.
wl_surface* SurfaceOf(QWindow* Window)
{
    QPlatformNativeInterface* Native = QGuiApplication::platformNativeInterface();
    if (!Window || !Window->handle() || !Native)
        return nullptr;
    return static_cast<wl_surface*>(Native->nativeResourceForWindow(QByteArrayLiteral("surface"), Window));
}

// Only a window is kept, never a surface, which Qt may destroy at any time.
QWindow* WindowOf(wl_surface* Surface)
{
    // Without this check a null surface would equal the null that SurfaceOf gives for a window
    // with no platform window, and the search would return that window.
    if (!Surface)
        return nullptr;
    const QWindowList Windows = QGuiApplication::allWindows();
    const auto Found =
        std::find_if(Windows.begin(), Windows.end(), [Surface](QWindow* W) { return SurfaceOf(W) == Surface; });
    return Found == Windows.end() ? nullptr : *Found;
}

// Binding starts in the constructor and goes on in the listeners: Global finds the seat and the
// activation object, Capabilities the pointer, Enter and Leave follow the window under it, and
// Button keeps the serial and window of the last press. Activate spends these on a token request,
// which Done finishes.
class TWaylandInput : public QObject {
public:
    TWaylandInput(QApplication& App, wl_display* WaylandConnection, std::function<void()> Pressed)
        : QObject(&App), Connection(WaylandConnection), OnPress(std::move(Pressed))
    {
        setObjectName(QStringLiteral("WaylandInput"));
        // The answers come later, when the connection's events are dispatched; until then Seat and
        // Activation are null and Activate returns false.
        Registry = wl_display_get_registry(Connection);
        wl_registry_add_listener(Registry, &RegistryListener, this);
        wl_display_flush(Connection);
    }

    ~TWaylandInput() override
    {
        // The tokens go first, so that no Done can arrive for a TRequest that is freed with the
        // vector. The connection itself is Qt's and stays open.
        for (const auto& Request : Requests)
            xdg_activation_token_v1_destroy(Request->Token);
        if (Pointer)
            ReleasePointer();
        if (Seat)
            wl_seat_destroy(Seat);
        if (Activation)
            xdg_activation_v1_destroy(Activation);
        wl_registry_destroy(Registry);
        wl_display_flush(Connection);
    }

    // True means only that a token was asked for: the activation itself follows in Done, and the
    // compositor may still ignore it.
    bool Activate(QWindow* Target)
    {
        // The token names the window that has the keys: KWin grants only for
        // that one, and mutter only for the one the pressed pointer is over.
        QWindow* From = QGuiApplication::focusWindow();
        wl_surface* FromSurface = SurfaceOf(From);
        // If the pressed window is gone, PressWindow is null and differs from From, which has a
        // surface at this point, so an outdated press is refused too.
        if (!Activation || !Seat || !FromSurface || From != PressWindow || !SurfaceOf(Target))
            return false;
        // On the heap, because the listener keeps the raw address, which must hold while the
        // vector grows or other requests are erased.
        auto Request = std::make_unique<TRequest>();
        Request->Owner = this;
        Request->Target = Target;
        Request->Token = xdg_activation_v1_get_activation_token(Activation);
        xdg_activation_token_v1_add_listener(Request->Token, &TokenListener, Request.get());
        // Serial and surface describe the request and must be set before the commit.
        xdg_activation_token_v1_set_serial(Request->Token, PressSerial, Seat);
        xdg_activation_token_v1_set_surface(Request->Token, FromSurface);
        xdg_activation_token_v1_commit(Request->Token);
        Requests.push_back(std::move(Request));
        wl_display_flush(Connection);
        return true;
    }

private:
    struct TRequest {
        TWaylandInput* Owner = nullptr;
        // The window may be destroyed before the compositor answers; Done then finds no surface
        // and only cleans up.
        QPointer<QWindow> Target;
        xdg_activation_token_v1* Token = nullptr;
    };

    void ReleasePointer()
    {
        // Older pointers know no release request and can only be dropped on the client's side.
        if (wl_pointer_get_version(Pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
            wl_pointer_release(Pointer);
        else
            wl_pointer_destroy(Pointer);
        Pointer = nullptr;
        PointerWindow = nullptr;
    }

    static void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version)
    {
        auto* Self = static_cast<TWaylandInput*>(Data);
        if (!Self->Seat && std::strcmp(Interface, wl_seat_interface.name) == 0) {
            // Capped at 5 because the pointer, which inherits the seat's version, may then send
            // only events PointerListener handles: a compositor offering 8 is bound at 5, one
            // offering 3 at 3.
            Self->Seat = static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, std::min(Version, 5u)));
            wl_seat_add_listener(Self->Seat, &SeatListener, Self);
        } else if (!Self->Activation && std::strcmp(Interface, xdg_activation_v1_interface.name) == 0) {
            Self->Activation = static_cast<xdg_activation_v1*>(
                wl_registry_bind(Registry, Name, &xdg_activation_v1_interface, 1));
        }
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    static void Capabilities(void* Data, wl_seat* Seat, uint32_t Capabilities)
    {
        auto* Self = static_cast<TWaylandInput*>(Data);
        const bool HasPointer = Capabilities & WL_SEAT_CAPABILITY_POINTER;
        // Capabilities come again with each change, so a pointer already held is neither fetched
        // twice nor released twice.
        if (HasPointer && !Self->Pointer) {
            Self->Pointer = wl_seat_get_pointer(Seat);
            wl_pointer_add_listener(Self->Pointer, &PointerListener, Self);
        } else if (!HasPointer && Self->Pointer) {
            Self->ReleasePointer();
        }
    }
    static void SeatName(void*, wl_seat*, const char*) {}

    static void Enter(void* Data, wl_pointer*, uint32_t, wl_surface* Surface, wl_fixed_t, wl_fixed_t)
    {
        // Button events carry no surface, so the window must be remembered from here.
        static_cast<TWaylandInput*>(Data)->PointerWindow = WindowOf(Surface);
    }
    static void Leave(void* Data, wl_pointer*, uint32_t, wl_surface*)
    {
        static_cast<TWaylandInput*>(Data)->PointerWindow = nullptr;
    }
    static void Button(void* Data, wl_pointer*, uint32_t Serial, uint32_t, uint32_t, uint32_t State)
    {
        auto* Self = static_cast<TWaylandInput*>(Data);
        // A release has a serial of its own, which must not replace the press's.
        if (State != WL_POINTER_BUTTON_STATE_PRESSED)
            return;
        Self->PressSerial = Serial;
        // Null when the press hit no known window; this also invalidates the press before it.
        Self->PressWindow = Self->PointerWindow;
        if (Self->PressWindow && Self->OnPress)
            QTimer::singleShot(0, Self, Self->OnPress);
    }
    // Events that do not matter here still need a handler, since libwayland aborts on a null
    // listener entry.
    static void Motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, uint32_t) {}
    static void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

    static void Done(void* Data, xdg_activation_token_v1* Token, const char* Text)
    {
        auto* Request = static_cast<TRequest*>(Data);
        // Copied out because the erase below frees Request, while the flush still needs the owner.
        TWaylandInput* Self = Request->Owner;
        if (wl_surface* Surface = SurfaceOf(Request->Target))
            xdg_activation_v1_activate(Self->Activation, Text, Surface);
        xdg_activation_token_v1_destroy(Token);
        std::erase_if(Self->Requests, [Request](const auto& R) { return R.get() == Request; });
        wl_display_flush(Self->Connection);
    }

    static constexpr wl_registry_listener RegistryListener{Global, GlobalRemove};
    static constexpr wl_seat_listener SeatListener{Capabilities, SeatName};
    // By member: libwayland adds events to the listener (1.23 has one more
    // than 1.21), and the ones not named here stay null.
    static constexpr wl_pointer_listener PointerListener = [] {
        wl_pointer_listener Listener{};
        Listener.enter = Enter;
        Listener.leave = Leave;
        Listener.motion = Motion;
        Listener.button = Button;
        Listener.axis = Axis;
        Listener.frame = Frame;
        Listener.axis_source = AxisSource;
        Listener.axis_stop = AxisStop;
        Listener.axis_discrete = AxisDiscrete;
        return Listener;
    }();
    static constexpr xdg_activation_token_v1_listener TokenListener{Done};

    wl_display* Connection;
    wl_registry* Registry = nullptr;
    wl_seat* Seat = nullptr;
    wl_pointer* Pointer = nullptr;
    xdg_activation_v1* Activation = nullptr;
    QPointer<QWindow> PointerWindow;
    QPointer<QWindow> PressWindow;
    uint32_t PressSerial = 0;
    std::function<void()> OnPress;
    std::vector<std::unique_ptr<TRequest>> Requests;
};

TWaylandInput* Input()
{
    return FindAttached<TWaylandInput>(qApp);
}

} // namespace

void WatchButtonPresses(QApplication& App, std::function<void()> OnPress)
{
    // A second call changes nothing: the first watcher and its OnPress stay.
    if (Input() || QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    QPlatformNativeInterface* Native = QGuiApplication::platformNativeInterface();
    auto* Connection =
        Native ? static_cast<wl_display*>(Native->nativeResourceForIntegration(QByteArrayLiteral("wl_display"))) : nullptr;
    // The application owns the watcher as its parent, and Input finds it there.
    if (Connection)
        new TWaylandInput(App, Connection, std::move(OnPress));
}

bool ActivateFromLastPress(QWidget* Window)
{
    TWaylandInput* Watcher = Input();
    return Watcher && Window && Watcher->Activate(Window->windowHandle());
}
