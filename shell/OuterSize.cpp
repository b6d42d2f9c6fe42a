// Outer sizes and places that count the window frame, kept true to the frame
// as the window manager reports it (WindowFrame.h).
#include "AppShell.h"
#include "AttachedHelper.h"
#include "CoalescedCall.h"
#include "WindowFrame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

QSize Shrink(QSize Size, const QMargins& M)
{
    return {Size.width() - M.left() - M.right(), Size.height() - M.top() - M.bottom()};
}

// Qt's frame margins without the shadows of its own title bar on Wayland: the
// frame the user sees, the one the outer size counts.
QMargins VisibleQtFrame(const QWindow* Handle)
{
    return Handle->frameMargins() - QtFrameShadows(Handle);
}

// Keeps a window's wanted outer size, its cap and its laid-out place true to
// the frame. On X11 the window manager frames a window only after it has been
// mapped and announces the frame in _NET_FRAME_EXTENTS; Qt learns of it, but
// the widget gets no event unless the frame moved the window, so the native
// property and configure events are watched as well. Under openbox, for one,
// a window resized before mapping gets its frame without a move, and its outer
// size would otherwise keep the frame on top of the wanted size.
class TOuterSizeKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TOuterSizeKeeper(QWidget* Window) : QObject(Window), Target(Window)
    {
        setObjectName(QStringLiteral("OuterSizeKeeper"));
        Window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~TOuterSizeKeeper() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    static TOuterSizeKeeper* Of(QWidget* Window)
    {
        return AttachedHelper<TOuterSizeKeeper>(Window, [Window] { return new TOuterSizeKeeper(Window); });
    }

    void SetSize(QSize Size)
    {
        Outer = Size;
        AppliedInner.reset();
        Apply(Margins());
    }

    void SetMaximum(QSize Size)
    {
        if (Size.isValid()) {
            OuterMax = Size;
        } else {
            OuterMax.reset();
            Target->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        Apply(Margins());
    }

    void SetPlace(QPoint Position)
    {
        Place = Position;
        AppliedClient.reset();
        MovedByUser = false;
        Apply(Margins());
    }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override
    {
        // Handled after Qt's own handling of the event.
        if (Target && FrameMayHaveChanged(Target, EventType, Message))
            CheckLater();
        return false;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == Target) {
            switch (Event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange: {
                const QMargins Now = Margins();
                if (Now != Used)
                    Apply(Now);
                else if (Event->type() == QEvent::Move)
                    NoteMove();
                ClampLater();
                break;
            }
            default:
                break;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QMargins Margins() const
    {
        if (const std::optional<QMargins> Frame = WindowManagerFrame(Target))
            return *Frame;
        if (const QWindow* Handle = Target->windowHandle(); Handle && Handle->handle()) {
            // Qt on X11 may work out a frame from a half-built one (negative
            // margins seen under openbox): no news then.
            const QMargins Frame = VisibleQtFrame(Handle);
            if (Frame.left() < 0 || Frame.top() < 0 || Frame.right() < 0 || Frame.bottom() < 0)
                return Used;
            return Frame;
        }
        return {};
    }

    // Whether the frame is the one the window keeps, as far as can be told.
    bool FrameFinal() const
    {
        if (WindowManagerFrame(Target))
            return true;
        const QWindow* Handle = Target->windowHandle();
        return QtFrameMarginsFinal() && Handle && Handle->handle();
    }

    void CheckLater() { FrameCheck.Request(); }

    void CheckFrame()
    {
        if (!Target)
            return;
        const QMargins Now = Margins();
        if (Now != Used)
            Apply(Now);
    }

    // A platform that maximises without regard to the window's maximum (the
    // offscreen one does) is answered with the capped size.
    void ClampLater()
    {
        if (!OuterMax)
            return;
        const QSize Max = Target->maximumSize();
        if (Target->width() <= Max.width() && Target->height() <= Max.height())
            return;
        QMetaObject::invokeMethod(this, [this] {
            if (Target)
                Target->resize(Target->size().boundedTo(Target->maximumSize()));
        }, Qt::QueuedConnection);
    }

    // The laid-out place holds until the user moves the window. Moves before
    // the frame is known are the window manager's framing and placing, not the
    // user's, who can only drag a framed window.
    bool PlaceKept() const
    {
        return Place && !MovedByUser;
    }

    void NoteMove()
    {
        if (Place && AppliedClient && !Used.isNull() && Margins() == Used
            && Target->geometry().topLeft() != *AppliedClient)
            MovedByUser = true;
    }

    void Apply(const QMargins& Margins)
    {
        const QSize Before = Target->size();
        const bool KeepPlace = PlaceKept();
        Used = Margins;
        if (OuterMax)
            Target->setMaximumSize(Shrink(*OuterMax, Margins));
        if (Target->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        // A window of fixed size keeps it, whatever size a platform gave it on
        // its way to full screen before it reported the state.
        QSize Inner = HasFixedSize(Target) ? Target->minimumSize() : Before;
        // Only while the user has not resized the window since we sized it
        // with its final frame. Before that a different size is no resize of
        // the user's, who can only resize a framed window: on X11 the window
        // manager may report a size asked for before mapping after the window
        // has been resized again.
        if (Outer && (!AppliedInner || !SizedWithFinalFrame || Before == *AppliedInner))
            Inner = Shrink(*Outer, Margins);
        SizedWithFinalFrame = FrameFinal();
        if (!KeepPlace) {
            if (Inner != Before) {
                AppliedInner = Inner;
                Target->resize(Inner);
            }
            return;
        }

        // The laid-out place, moved just enough to bring the whole window onto
        // the screen's available area, and no larger than that area.
        QRect Wanted(*Place, Inner.grownBy(Margins));
        const QScreen* Screen = QGuiApplication::screenAt(Wanted.center());
        if (!Screen)
            Screen = Target->screen();
        if (Screen && !Screen->availableGeometry().contains(Wanted)) {
            const QRect Area = Screen->availableGeometry();
            Wanted.setSize(Wanted.size().boundedTo(Area.size()));
            Wanted.moveLeft(std::clamp(Wanted.left(), Area.left(), Area.right() + 1 - Wanted.width()));
            Wanted.moveTop(std::clamp(Wanted.top(), Area.top(), Area.bottom() + 1 - Wanted.height()));
            Inner = Shrink(Wanted.size(), Margins);
            // A window of fixed size (the About dialog) keeps its size fixed.
            if (HasFixedSize(Target))
                Target->setFixedSize(Inner);
            else if (!Target->minimumSize().isNull())
                Target->setMinimumSize(Target->minimumSize().boundedTo(Inner));
        }
        if (Outer || Inner != Before)
            AppliedInner = Inner;
        // Placed by its client area, with the frame as read here rather than
        // the one Qt may still hold.
        AppliedClient = Wanted.topLeft() + QPoint(Margins.left(), Margins.top());
        if (Inner != Before || Target->geometry().topLeft() != *AppliedClient)
            Target->setGeometry(QRect(*AppliedClient, Inner));
    }

    QPointer<QWidget> Target;
    std::optional<QSize> Outer, OuterMax, AppliedInner;
    std::optional<QPoint> Place, AppliedClient;
    QMargins Used;
    bool MovedByUser = false;
    bool SizedWithFinalFrame = false;
    TCoalescedCall FrameCheck{this, [this] { CheckFrame(); }};
};

} // namespace

QRect OuterGeometry(const QWidget* Window)
{
    if (!Window->windowHandle() || !Window->windowHandle()->handle())
        return Window->frameGeometry();
    if (const std::optional<QMargins> Frame = WindowManagerFrame(Window))
        return Window->geometry().marginsAdded(*Frame);
    return Window->geometry().marginsAdded(VisibleQtFrame(Window->windowHandle()));
}

QMargins FrameBetween(const QRect& Inner, const QRect& Outer)
{
    return {Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
            Outer.bottom() - Inner.bottom()};
}

bool HasFixedSize(const QWidget* Window)
{
    return Window->minimumSize() == Window->maximumSize();
}

QSize OuterSize(const QWidget* Window)
{
    return OuterGeometry(Window).size();
}

void SetOuterSize(QWidget* Window, QSize Size)
{
    TOuterSizeKeeper::Of(Window)->SetSize(Size);
}

void SetOuterMaximumSize(QWidget* Window, QSize Size)
{
    TOuterSizeKeeper::Of(Window)->SetMaximum(Size);
}

void SetOuterPlace(QWidget* Window, QPoint Position)
{
    TOuterSizeKeeper::Of(Window)->SetPlace(Position);
}

