// Windows of fixed size that a title bar or compositor maximised all the same.
#include "AppShell.h"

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
            break;
        case QEvent::WindowStateChange:
            // After the platform is done with the change: it may still apply
            // the maximised size after reporting the state.
            if (Fixed() && (Target->windowState() & Qt::WindowMaximized))
                QMetaObject::invokeMethod(this, &TMaximiseUndoer::Undo, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    bool Fixed() const { return Target->minimumSize() == Target->maximumSize(); }

    void Undo()
    {
        if (!Target || !Fixed() || !(Target->windowState() & Qt::WindowMaximized))
            return;
        Target->setWindowState(Target->windowState() & ~Qt::WindowMaximized);
        const QRect Wanted(Place.value_or(Target->geometry().topLeft()), Target->minimumSize());
        if (Target->geometry() != Wanted)
            Target->setGeometry(Wanted);
    }

    QPointer<QWidget> Target;
    std::optional<QPoint> Place;
};

} // namespace

void KeepFromMaximising(QWidget* Window)
{
    if (!Window->findChild<TMaximiseUndoer*>(QStringLiteral("MaximiseUndoer"), Qt::FindDirectChildrenOnly))
        new TMaximiseUndoer(Window);
}
