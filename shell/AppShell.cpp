#include "AppShell.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <QGuiApplication>

#include <algorithm>
#include <optional>

#if WERTSPIEGEL_HAS_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

static void InitResources()
{
    // The resources live in a static library; they must be registered by name.
    Q_INIT_RESOURCE(wertspiegel);
}

void InitApplication(QApplication& App)
{
    InitResources();
    App.setApplicationName(QStringLiteral("Wertspiegel"));
    // Not setApplicationDisplayName: Qt would append it to every window caption.
    App.setDesktopFileName(QStringLiteral("wertspiegel"));
    App.setWindowIcon(QIcon(QStringLiteral(":/wertspiegel/Wertspiegel.png")));
    // The program is German; numbers and dates that Qt formats by the default
    // locale follow it too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InstallToolkitTranslations(App);
    // The program keeps no settings and writes nothing, but Qt's file dialog
    // keeps its history in the user's QtProject.conf. Qt's user settings are
    // pointed below /dev/null, where no folder can be made: nothing is read
    // there, and writing fails quietly.
    for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(Format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

bool InstallToolkitTranslations(QCoreApplication& App, const QString& Folder)
{
    auto* Translator = new QTranslator(&App);
    const QString From = Folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : Folder;
    if (!Translator->load(QStringLiteral("qtbase_de"), From) || !QCoreApplication::installTranslator(Translator)) {
        delete Translator;
        return false;
    }
    return true;
}

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

namespace {

// The frame a box will get, taken from its owner's: a window manager frames the
// box only once it is mapped, and frames it like its owner.
QMargins FrameOf(const QWidget* Owner);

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
        const QRect Inner = geometry(), Outer = frameGeometry();
        QMargins Frame(Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
                       Outer.bottom() - Inner.bottom());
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
        Caption = QStringLiteral("Warnung");
        break;
    case TMessageKind::Error:
        Icon = QMessageBox::Critical;
        Caption = QStringLiteral("Fehler");
        break;
    case TMessageKind::Information:
        Icon = QMessageBox::Information;
        Caption = QStringLiteral("Informationen");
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
        Message = QStringLiteral("Unbekannter Fehler");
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

namespace {

QSize Shrink(QSize Size, const QMargins& M)
{
    return {Size.width() - M.left() - M.right(), Size.height() - M.top() - M.bottom()};
}

#if WERTSPIEGEL_HAS_XCB
// The frame as the X11 window manager announces it in _NET_FRAME_EXTENTS, read
// afresh: Qt keeps the frame it found first, which under openbox may be taken
// before the window manager has set the property, without the title bar.
std::optional<QMargins> X11FrameExtents(const QWidget* Window)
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
#endif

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
        auto* Keeper = Window->findChild<TOuterSizeKeeper*>(QStringLiteral("OuterSizeKeeper"),
                                                           Qt::FindDirectChildrenOnly);
        return Keeper ? Keeper : new TOuterSizeKeeper(Window);
    }

    void SetSize(QSize Size)
    {
        Outer = Size;
        AppliedInner.reset();
        Apply(Margins());
    }

    void SetMaximum(QSize Size)
    {
        OuterMax = Size;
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
#if WERTSPIEGEL_HAS_XCB
        if (EventType != "xcb_generic_event_t" || !Target || !Target->windowHandle()
            || !Target->windowHandle()->handle())
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        xcb_window_t Window = XCB_NONE;
        switch (Event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY:
            Window = reinterpret_cast<const xcb_property_notify_event_t*>(Event)->window;
            break;
        case XCB_CONFIGURE_NOTIFY:
            Window = reinterpret_cast<const xcb_configure_notify_event_t*>(Event)->window;
            break;
        case XCB_REPARENT_NOTIFY:
            Window = reinterpret_cast<const xcb_reparent_notify_event_t*>(Event)->window;
            break;
        default:
            return false;
        }
        // Handled after Qt's own handling of the event.
        if (Window == static_cast<xcb_window_t>(Target->internalWinId()))
            CheckLater();
#else
        Q_UNUSED(EventType);
        Q_UNUSED(Message);
#endif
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
#if WERTSPIEGEL_HAS_XCB
        if (const std::optional<QMargins> Frame = X11FrameExtents(Target))
            return *Frame;
#endif
        if (const QWindow* Handle = Target->windowHandle(); Handle && Handle->handle())
            return Handle->frameMargins();
        return {};
    }

    void CheckLater()
    {
        if (CheckPending)
            return;
        CheckPending = true;
        QMetaObject::invokeMethod(this, [this] {
            CheckPending = false;
            if (!Target)
                return;
            const QMargins Now = Margins();
            if (Now != Used)
                Apply(Now);
        }, Qt::QueuedConnection);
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
        QSize Inner = Before;
        // Only while the user has not resized the window since we sized it.
        if (Outer && (!AppliedInner || Before == *AppliedInner))
            Inner = Shrink(*Outer, Margins);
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
            if (Target->minimumSize() == Target->maximumSize())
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
    bool CheckPending = false;
};

} // namespace

QRect OuterGeometry(const QWidget* Window)
{
    if (!Window->windowHandle() || !Window->windowHandle()->handle())
        return Window->frameGeometry();
#if WERTSPIEGEL_HAS_XCB
    if (const std::optional<QMargins> Frame = X11FrameExtents(Window))
        return Window->geometry().marginsAdded(*Frame);
#endif
    return Window->geometry().marginsAdded(Window->windowHandle()->frameMargins());
}

namespace {

QMargins FrameOf(const QWidget* Owner)
{
    if (!Owner)
        return {};
    const QRect Outer = OuterGeometry(Owner);
    const QRect Inner = Owner->geometry();
    return {Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
            Outer.bottom() - Inner.bottom()};
}

} // namespace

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
