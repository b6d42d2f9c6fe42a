// The three kinds of message box and the default exception display.
#include "AppShell.h"
#include "ShellTexts.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

namespace {

// The frame a box will get, taken from its owner's: a window manager frames the
// box only once it is mapped, and frames it like its owner.
QMargins FrameOf(const QWidget* Owner)
{
    if (!Owner)
        return {};
    return FrameBetween(Owner->geometry(), OuterGeometry(Owner));
}

// A message box that knows its owner. Qt centres a dialog with a parent over
// that parent; the box instead stands centred on the screen, as a box without
// an owner would, so it is placed here, before it is mapped.
class TOwnedBox : public QMessageBox {
public:
    TOwnedBox(QWidget* OwnerWindow, Icon Kind, const QString& Caption, const QString& Text)
        // A title bar with a close box only: the box can neither grow nor be minimised.
        : QMessageBox(Kind, Caption, Text, QMessageBox::Ok, OwnerWindow,
                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
        , Owner(OwnerWindow)
    {
        KeepFromMaximising(this);
    }

protected:
    void showEvent(QShowEvent* Event) override
    {
        QMessageBox::showEvent(Event); // takes the final size
        if (!Event->spontaneous())
            CentreOnScreen();
    }

private:
    void CentreOnScreen()
    {
        const QScreen* Screen = Owner ? Owner->screen() : QGuiApplication::primaryScreen();
        if (!Screen)
            return;
        const QRect Area = Screen->availableGeometry();
        // The frame as Qt knows it already, or as the owner has it.
        QMargins Frame = FrameBetween(geometry(), frameGeometry());
        if (Frame.isNull())
            Frame = FrameOf(Owner);
        const QSize Whole = size().grownBy(Frame);
        const QPoint FrameTopLeft(Area.x() + (Area.width() - Whole.width()) / 2,
                                  Area.y() + (Area.height() - Whole.height()) / 2);
        // Placed by its client area: before the box is mapped, Qt would take a
        // frame position for the client's on X11, where the frame is not known yet.
        setGeometry(QRect(FrameTopLeft + QPoint(Frame.left(), Frame.top()), size()));
    }

    QPointer<QWidget> Owner;
};

// One modal box with a single OK that is both the default and the escape button.
void ExecOkBox(QWidget* Owner, QMessageBox::Icon Icon, const QString& Caption, const QString& Text)
{
    TOwnedBox Box(Owner ? Owner->window() : nullptr, Icon, Caption, Text);
    Box.setTextFormat(Qt::PlainText); // a path may hold "<"
    Box.setDefaultButton(QMessageBox::Ok);
    Box.setEscapeButton(QMessageBox::Ok);
    // All the program's windows wait for it, not only its owner.
    Box.setWindowModality(Qt::ApplicationModal);
    Box.exec();
}

} // namespace

void ShowMessageBox(QWidget* Owner, TMessageKind Kind, const QString& Text)
{
    QMessageBox::Icon Icon = QMessageBox::Information;
    QString Caption;
    switch (Kind) {
    case TMessageKind::Warning:
        Icon = QMessageBox::Warning;
        Caption = WarningCaption;
        break;
    case TMessageKind::Error:
        Icon = QMessageBox::Critical;
        Caption = ErrorCaption;
        break;
    case TMessageKind::Information:
        Icon = QMessageBox::Information;
        Caption = InformationCaption;
        break;
    }
    ExecOkBox(Owner, Icon, Caption, Text);
}

QString ExceptionDisplayText(const QString& Message)
{
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        return Message + QLatin1Char('.');
    return Message;
}

void ShowException(QWidget* Owner, std::exception_ptr Error)
{
    QString Message;
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& E) {
        Message = QString::fromUtf8(E.what());
    } catch (...) {
        Message = UnknownErrorText;
    }
    ExecOkBox(Owner, QMessageBox::Critical, ApplicationTitle(), ExceptionDisplayText(Message));
}

void RunHandler(QWidget* Owner, const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (...) {
        try {
            ShowException(Owner, std::current_exception());
        } catch (...) {
            // Nothing is left to tell the user with; the event loop must go on.
        }
    }
}
