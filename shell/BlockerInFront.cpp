// The window that blocks the others keeps the keys.
#include "AppShell.h"
#include "AttachedHelper.h"
#include "CoalescedCall.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "WaylandActivation.h"

namespace {

// When the window manager or compositor activates a window that a modal one
// blocks (a click on it does), the modal one asks for the activation back.
// X11 window managers and Windows hand the keys to the modal transient
// themselves; KWin and mutter on Wayland leave them with the blocked window,
// where Qt drops every key. On Wayland the request goes out as xdg_activation_v1
// with a token from the click's press (WaylandActivationWaylandClient.cpp). A blocking
// window that was minimised comes back the same way: the compositor then
// activates its owner (KWin), or the next click on the owner does (mutter);
// xdg-shell never tells a client that it was minimised.
// Qt 6.8 announces its modal windows to the compositor (xdg_dialog_v1), and
// KWin 6 and mutter 48 then keep the keys with them by themselves, so that none
// of this comes into play for them there. It stays on Qt 6.8 all the same: the
// progress window is not modal to Qt, and a compositor without that protocol
// (sway) still activates a blocked window.
class TBlockerInFront : public QObject {
public:
    explicit TBlockerInFront(QApplication& App) : QObject(&App)
    {
        setObjectName(QStringLiteral("BlockerInFront"));
        App.installEventFilter(this);
        // A click on a blocked window that already has the keys activates
        // nothing new (mutter, after it minimised the blocking one).
        WatchButtonPresses(App, [this] { Forward.Request(); });
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Every child of the window gets the activation too: one request per turn.
        if (Event->type() == QEvent::WindowActivate && Watched->isWidgetType()
            && static_cast<QWidget*>(Watched)->isWindow())
            Forward.Request();
        return false;
    }

private:
    static void BringBlockerForward()
    {
        QWidget* Blocker = QApplication::activeModalWidget();
        const QWidget* Active = QApplication::activeWindow();
        if (!Blocker || !Active || Active == Blocker || !Blocker->isVisible())
            return;
        Blocker->raise();
        if (!ActivateFromLastPress(Blocker))
            Blocker->activateWindow();
    }

    TCoalescedCall Forward{this, &TBlockerInFront::BringBlockerForward};
};

} // namespace

void KeepBlockerInFront(QApplication& App)
{
    AttachedHelper<TBlockerInFront>(&App, [&App] { return new TBlockerInFront(App); });
}
