// Windows of fixed size that a title bar, a window manager or a compositor
// maximised, made full-screen, minimised or sized otherwise all the same.
#include "AppShell.h"
#include "AttachedHelper.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

class TMaximiseUndoer : public QObject {
public:
    explicit TMaximiseUndoer(QWidget* Window) : QObject(Window), Target(Window)
    {
        setObjectName(QStringLiteral("MaximiseUndoer"));
        Window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched != Target)
            return QObject::eventFilter(Watched, Event);
        switch (Event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            // The place to go back to: taken only while the window has its own
            // size, since the platform may move and size it before it reports
            // the new state.
            if (Fixed() && !(Target->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
                && Target->size() == Target->minimumSize())
                Place = Target->geometry().topLeft();
            // KWin 6 sizes a new window to the geometry it first saw, which with
            // Qt 6.8's own title bar lacks the bar, and Qt fits the contents and
            // the bar into that size: the box comes up cut off.
            if (Event->type() == QEvent::Resize && Fixed() && Target->size() != Target->minimumSize())
                QMetaObject::invokeMethod(this, &TMaximiseUndoer::Resize, Qt::QueuedConnection);
            break;
        case QEvent::WindowStateChange:
            // After the platform is done with the change: it may still apply
            // the maximised size after reporting the state.
            if (Fixed() && (Target->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                QMetaObject::invokeMethod(this, &TMaximiseUndoer::Undo, Qt::QueuedConnection);
            else if (Fixed() && (Target->windowState() & Qt::WindowMinimized))
                QMetaObject::invokeMethod(this, &TMaximiseUndoer::Unminimise, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    bool Fixed() const { return HasFixedSize(Target); }

    void Undo()
    {
        if (!Target || !Fixed() || !(Target->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        Target->setWindowState(Target->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        const QRect Wanted(Place.value_or(Target->geometry().topLeft()), Target->minimumSize());
        if (Target->geometry() != Wanted)
            Target->setGeometry(Wanted);
    }

    void Resize()
    {
        if (!Target || !Fixed() || Target->size() == Target->minimumSize()
            || (Target->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            return;
        Target->resize(Target->minimumSize());
    }

    // Only where the platform reports the state (X11): on Wayland a client
    // never learns it, and the window comes back by KeepBlockerInFront when
    // the compositor activates the owner instead.
    void Unminimise()
    {
        if (!Target || !Fixed() || !(Target->windowState() & Qt::WindowMinimized))
            return;
        // Minimised with its owner, it comes back with its owner.
        const QWidget* Owner = Target->parentWidget() ? Target->parentWidget()->window() : nullptr;
        if (Owner && Owner->isMinimized())
            return;
        Target->setWindowState(Target->windowState() & ~Qt::WindowMinimized);
        Target->raise();
        Target->activateWindow();
    }

    QPointer<QWidget> Target;
    std::optional<QPoint> Place;
};

} // namespace

void KeepFromMaximising(QWidget* Window)
{
    AttachedHelper<TMaximiseUndoer>(Window, [Window] { return new TMaximiseUndoer(Window); });
}
