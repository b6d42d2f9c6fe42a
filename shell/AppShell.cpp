#include "AppShell.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMargins>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <optional>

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

// One modal box with a single OK that is both the default and the escape button.
static void ExecOkBox(QMessageBox::Icon Icon, const QString& Caption, const QString& Text)
{
    // No parent: Qt centres a parentless dialog on the screen.
    QMessageBox Box(Icon, Caption, Text, QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText); // a path may hold "<"
    Box.setDefaultButton(QMessageBox::Ok);
    Box.setEscapeButton(QMessageBox::Ok);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.exec();
}

void ShowMessageBox(TMessageKind Kind, const QString& Text)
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
    ExecOkBox(Icon, Caption, Text);
}

QString ExceptionDisplayText(const QString& Message)
{
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        return Message + QLatin1Char('.');
    return Message;
}

void ShowException(std::exception_ptr Error)
{
    QString Message;
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& E) {
        Message = QString::fromUtf8(E.what());
    } catch (...) {
        Message = QStringLiteral("Unbekannter Fehler");
    }
    ExecOkBox(QMessageBox::Critical, ApplicationTitle(), ExceptionDisplayText(Message));
}

void RunHandler(const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (...) {
        try {
            ShowException(std::current_exception());
        } catch (...) {
            // Nothing is left to tell the user with; the event loop must go on.
        }
    }
}

namespace {

QMargins FrameMargins(const QWidget* Window)
{
    const QRect Outer = Window->frameGeometry();
    const QRect Inner = Window->geometry();
    return {Inner.left() - Outer.left(), Inner.top() - Outer.top(),
            Outer.right() - Inner.right(), Outer.bottom() - Inner.bottom()};
}

QSize Shrink(QSize Size, const QMargins& M)
{
    return {Size.width() - M.left() - M.right(), Size.height() - M.top() - M.bottom()};
}

// Re-applies the wanted outer sizes once the platform reports a different frame,
// e.g. on X11 after the window manager has framed the mapped window.
class TOuterSizeKeeper : public QObject {
public:
    explicit TOuterSizeKeeper(QWidget* Window) : QObject(Window), Target(Window)
    {
        setObjectName(QStringLiteral("OuterSizeKeeper"));
        Window->installEventFilter(this);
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
        Apply(FrameMargins(Target));
    }

    void SetMaximum(QSize Size)
    {
        OuterMax = Size;
        Apply(FrameMargins(Target));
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
                const QMargins Now = FrameMargins(Target);
                if (Now != Used)
                    Apply(Now);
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

    void Apply(const QMargins& Margins)
    {
        const QSize Before = Target->size();
        Used = Margins;
        if (OuterMax)
            Target->setMaximumSize(Shrink(*OuterMax, Margins));
        // Only while the user has not resized the window since we sized it.
        if (Outer && (!AppliedInner || Before == *AppliedInner)) {
            AppliedInner = Shrink(*Outer, Margins);
            Target->resize(*AppliedInner);
        }
    }

    QPointer<QWidget> Target;
    std::optional<QSize> Outer, OuterMax, AppliedInner;
    QMargins Used;
};

} // namespace

QSize OuterSize(const QWidget* Window)
{
    return Window->frameGeometry().size();
}

void SetOuterSize(QWidget* Window, QSize Size)
{
    TOuterSizeKeeper::Of(Window)->SetSize(Size);
}

void SetOuterMaximumSize(QWidget* Window, QSize Size)
{
    TOuterSizeKeeper::Of(Window)->SetMaximum(Size);
}
