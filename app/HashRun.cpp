#include "HashRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "CoalescedCall.h"
#include "WertspiegelFrmProgress.h"
#include "WaylandActivation.h"

namespace {

bool IsInput(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
        return true;
    default:
        return false;
    }
}

// Keeps the main window from taking input while the worker runs, as a modal
// window would. Qt's own modality is not used for the progress window: Qt drops
// the window manager's close request for a window that a modal one blocks, and
// closing the main window must cancel and end the program.
//
// The window's close button stays live: a click on it or its accelerator, also
// pressed in the progress window, does what the close box does.
class TInputGate : public QObject {
public:
    TInputGate(QWidget* Window_, THashJob& Job_, QAbstractButton* CloseButton_)
        : Window(Window_), Job(Job_), CloseButton(CloseButton_),
          CloseKey(CloseButton_ ? QKeySequence::mnemonic(CloseButton_->text()) : QKeySequence())
    {
        qApp->installEventFilter(this);
    }
    ~TInputGate() override { qApp->removeEventFilter(this); }

    QPointer<TFormProgress> Progress;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (!Watched->isWidgetType())
            return false;
        auto* Widget = static_cast<QWidget*>(Watched);
        if (IsCloseKey(Event) && (Widget->window() == Window || (Progress && Widget->window() == Progress))) {
            if (Event->type() == QEvent::KeyPress)
                QMetaObject::invokeMethod(Window, &QWidget::close, Qt::QueuedConnection);
            Event->accept();
            return true;
        }
        if (Widget != Window && !Window->isAncestorOf(Widget))
            return false;
        const QEvent::Type Type = Event->type();
        if (Type == QEvent::Close && Widget == Window) {
            // The close box or a logout: stop the worker, then let the window close.
            Job.Cancel();
            Job.Wait();
            return false;
        }
        if (Type == QEvent::DragEnter || Type == QEvent::DragMove || Type == QEvent::Drop) {
            auto* Drag = static_cast<QDropEvent*>(Event);
            Drag->setDropAction(Qt::IgnoreAction);
            Drag->ignore(); // the refusing cursor
            return true;
        }
        // Like a modal window: activating the main window, or a click on it,
        // brings the progress window forward with the keys. A click counts on
        // its own, since the main window may be active already (a compositor
        // that refused the progress window's activation keeps it so).
        if ((Type == QEvent::WindowActivate && Widget == Window) || Type == QEvent::MouseButtonPress)
            BringProgressForward();
        if (!IsInput(Type))
            return false;
        if (Widget == CloseButton && Type != QEvent::KeyPress && Type != QEvent::KeyRelease
            && Type != QEvent::ShortcutOverride && Type != QEvent::Shortcut)
            return false; // its click closes the window, as above
        if (Type == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
            Job.Cancel();
        Event->accept(); // a shortcut override taken here keeps the shortcut from firing
        return true;
    }

private:
    bool IsCloseKey(const QEvent* Event) const
    {
        if (CloseKey.isEmpty() || (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ShortcutOverride))
            return false;
        return QKeySequence(static_cast<const QKeyEvent*>(Event)->keyCombination()) == CloseKey;
    }

    // Once per turn of the event loop, after the event that activated the
    // main window: every child of the window gets the activation too, and on
    // Wayland each request asks the compositor for a token.
    void BringProgressForward()
    {
        if (Progress && Progress->isVisible())
            Forward.Request();
    }

    void BringProgressForwardNow()
    {
        if (Progress && Progress->isVisible()) {
            Progress->raise();
            if (!ActivateFromLastPress(Progress))
                Progress->activateWindow();
        }
    }

    QWidget* Window;
    THashJob& Job;
    QAbstractButton* CloseButton;
    QKeySequence CloseKey;
    TCoalescedCall Forward{this, [this] { BringProgressForwardNow(); }};
};

} // namespace

THashRunResult RunHashJob(QWidget* Window, TFileStream& Stream, TDCP_hash& Hash, const QString& Path,
                          const std::function<void()>& AfterRead, QAbstractButton* CloseButton)
{
    QEventLoop Loop;
    // The worker's last act wakes this thread through Loop's event queue: no
    // signal per block, one event in all.
    THashJob Job(Stream, Hash, AfterRead,
                 [&Loop] { QMetaObject::invokeMethod(&Loop, &QEventLoop::quit, Qt::QueuedConnection); });
    QElapsedTimer Clock;
    Clock.start();
    TInputGate Gate(Window, Job, CloseButton);

    QTimer Updates;
    Updates.setInterval(ProgressIntervalMs);
    QObject::connect(&Updates, &QTimer::timeout, &Loop, [&] {
        if (Gate.Progress)
            Gate.Progress->ShowProgress(Job.BytesRead(), Job.BytesTotal(),
                                        static_cast<double>(Clock.nsecsElapsed()) / 1e9);
    });
    QTimer Delay;
    Delay.setSingleShot(true);
    Delay.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    QObject::connect(&Delay, &QTimer::timeout, &Loop, [&] {
        if (Job.Finished())
            return;
        auto* Progress = new TFormProgress(Window, Path);
        QObject::connect(Progress, &QDialog::rejected, &Loop, [&Job] { Job.Cancel(); });
        Gate.Progress = Progress;
        Progress->ShowProgress(Job.BytesRead(), Job.BytesTotal(),
                               static_cast<double>(Clock.nsecsElapsed()) / 1e9);
        Progress->show();
        Progress->activateWindow();
        Updates.start();
    });
    Delay.start(ProgressDelayMs);

    // Nothing has run this thread's events since the job started, so the wake-up
    // cannot have been taken before the loop runs. The loop also ends when the
    // application quits; then the job is cancelled here.
    if (!Job.Finished())
        Loop.exec();
    Job.Cancel();
    Job.Wait();
    Updates.stop();
    delete Gate.Progress.data();

    THashRunResult Result;
    Result.Outcome = Job.Outcome();
    Result.Digest = Job.Digest();
    Result.Error = Job.Error();
    return Result;
}
