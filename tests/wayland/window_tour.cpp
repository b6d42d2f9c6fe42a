// Not a test by itself: opens the program's real windows one after the other
// under whatever display it is given, for the checks beside it, which read in
// the protocol log whom each window belongs to. The main window, then the
// verdict box of "Vergleich", the About dialog, the default exception display
// over About, the progress window of a slow computation and the open-file
// dialog. Prints one line per window on standard output ("window <title>"), the
// platform, density and device pixel ratio it found, the style and colour
// scheme the desktop gave Qt and the device pixel ratio the main window is
// drawn at ("Qt <version>, style <name>, colour scheme <light|dark|unknown|not
// told>, window drawn at <ratio>"), the palette's window colour ("palette:
// window #rrggbb, lightness <0-255>"),
// and nothing on standard error. For each window it also prints the outer
// size it counts, frame included ("outer <title>: <size>"), the controls that
// do not lie whole inside it ("outside <title>: <names>", "none" when all do),
// the one-line labels and entry fields whose text does not fit ("texts cut
// <title>: <names>"),
// and for the main window which scroll bars show ("scroll bars <title>: none|horizontal|vertical|both").
//
// By itself (the default) it closes each window again after a moment; a window
// of fixed size is first asked to maximise, as a click on the maximise button
// of Qt's own title bar asks it ("maximise <title>: <size before> -> <size
// after>[, what did not come in time]"). With --outside it leaves every window
// open until someone else closes it (check-nested-windows, with real clicks and keys), prints
// "active <title>" whenever another window takes the keys, "closed <title>"
// when one goes and, for a window of fixed size, "size <title>: <size>, fixed
// <size>" when it is shown and whenever it is resized, and makes the
// computation slow enough for that. Usage:
//   wertspiegel_window_tour [--outside] [milliseconds each window stays open]
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QStyle>
#include <QStyleHints>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <thread>

#include "AppShell.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"
#include "WertspiegelFrmProgress.h"
#include "WindowTestSupport.h"

namespace {

int ShownMs = 300;
bool Outside = false;

void Say(const QString& Line)
{
    std::printf("%s\n", qPrintable(Line));
    std::fflush(stdout);
}

// Once a visible window of class T appears, reports it and runs Close on it
// after ShownMs; polled from a timer, so it works inside any modal loop.
class TCloser : public QObject {
public:
    TCloser()
    {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Timer.start(20);
    }

    std::function<bool(QWidget*)> Handle; // true when the window was taken

private:
    void Poll()
    {
        if (Busy) // Handle may wait for the compositor
            return;
        const QScopedValueRollback Guard(Busy, true);
        for (QWidget* Window : QApplication::topLevelWidgets()) {
            if (!Window->isVisible() || Window == FormMain || Seen.contains(Window))
                continue;
            QPointer<QWidget> Held = Window;
            if (Handle && Handle(Window)) {
                Seen << Held;
                return; // the list may be stale after a wait
            }
        }
    }
    QTimer Timer;
    QList<QPointer<QWidget>> Seen;
    bool Busy = false;
};

// The window states that the platform reports for a window: on Wayland the
// compositor's configure events. QWindow::setWindowStates() changes the state
// and emits windowStateChanged at once, before the compositor has answered;
// only the platform's report sends the window a WindowStateChange event.
class TReportedStates : public QObject {
public:
    explicit TReportedStates(QWindow* Window) : Target(Window) { Window->installEventFilter(this); }

    bool Maximised = false; // reported maximised or full-screen at least once
    Qt::WindowStates Last;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == Target && Event->type() == QEvent::WindowStateChange) {
            Last = Target->windowStates();
            if (Last & (Qt::WindowMaximized | Qt::WindowFullScreen))
                Maximised = true;
        }
        return false;
    }

private:
    QPointer<QWindow> Target;
};

// Reports the size of a window of fixed size, once and whenever it changes.
class TSizeReporter : public QObject {
public:
    explicit TSizeReporter(QWidget* Window) : QObject(Window), Target(Window)
    {
        Window->installEventFilter(this);
        Report();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == Target && Event->type() == QEvent::Resize)
            Report();
        return false;
    }

private:
    void Report() const
    {
        const QSize Size = Target->size(), Fixed = Target->minimumSize();
        Say(QStringLiteral("size %1: %2x%3, fixed %4x%5")
                .arg(Target->windowTitle())
                .arg(Size.width())
                .arg(Size.height())
                .arg(Fixed.width())
                .arg(Fixed.height()));
    }

    QWidget* Target;
};

QString SizeText(QSize Size)
{
    return QStringLiteral("%1x%2").arg(Size.width()).arg(Size.height());
}

// The one-line labels and the entry fields whose text does not fit their
// room, in the font metrics of the scale the window is drawn at (the digest
// in Edit1 among them).
QStringList TextsCut(QWidget* Window)
{
    QStringList Cut;
    for (QWidget* Child : Window->findChildren<QWidget*>()) {
        if (!Child->isVisibleTo(Window))
            continue;
        QString Text;
        int Room = 0;
        if (auto* Label = qobject_cast<QLabel*>(Child)) {
            if (Label->wordWrap() || Label->textFormat() == Qt::RichText || Label->text().isEmpty()
                || Qt::mightBeRichText(Label->text()))
                continue;
            Text = Label->text();
            Text.remove(QLatin1Char('&')); // a mnemonic's marker is not drawn
            Room = Label->contentsRect().width() - 2 * Label->margin();
        } else if (auto* Edit = qobject_cast<QLineEdit*>(Child)) {
            if (Edit->text().isEmpty())
                continue;
            QStyleOptionFrame Frame;
            Frame.initFrom(Edit);
            Frame.rect = Edit->rect();
            Frame.lineWidth = Edit->hasFrame() ? Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Frame, Edit) : 0;
            const QMargins Margins = Edit->textMargins();
            // QLineEdit keeps 2 pixels free on either side of its text.
            Room = Edit->style()->subElementRect(QStyle::SE_LineEditContents, &Frame, Edit).width() - Margins.left()
                   - Margins.right() - 4;
            Text = Edit->displayText();
        } else {
            continue;
        }
        if (Child->fontMetrics().horizontalAdvance(Text) > Room)
            Cut << (Child->objectName().isEmpty() ? Text : Child->objectName());
    }
    return Cut;
}

// The outer size the window counts and the controls cut off by its edges.
void SayWhole(QWidget* Window)
{
    const QString Title = Window->windowTitle();
    Say(QStringLiteral("outer %1: %2").arg(Title, SizeText(OuterSize(Window))));
    QStringList CutOff;
    for (QWidget* Child : Window->findChildren<QWidget*>()) {
        if (Child->isWindow() || !Child->isVisibleTo(Window))
            continue;
        const QRect Place(Child->mapTo(Window, QPoint()), Child->size());
        if (!Window->rect().contains(Place))
            CutOff << (Child->objectName().isEmpty() ? QString::fromLatin1(Child->metaObject()->className())
                                                      : Child->objectName());
    }
    Say(QStringLiteral("outside %1: %2")
            .arg(Title, CutOff.isEmpty() ? QStringLiteral("none") : CutOff.join(QStringLiteral(", "))));
    const QStringList Cut = TextsCut(Window);
    Say(QStringLiteral("texts cut %1: %2")
            .arg(Title, Cut.isEmpty() ? QStringLiteral("none") : Cut.join(QStringLiteral(", "))));
}

// What the desktop's platform theme gave Qt, and the scale the window is drawn at.
void SayDesktop(QWidget* Window)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // A settings portal started on Qt's first question answers a moment later.
    (void)QTest::qWaitFor(
        [] { return QGuiApplication::styleHints()->colorScheme() != Qt::ColorScheme::Unknown; }, 1000);
    const Qt::ColorScheme Scheme = QGuiApplication::styleHints()->colorScheme();
    const QString SchemeName = Scheme == Qt::ColorScheme::Dark    ? QStringLiteral("dark")
                               : Scheme == Qt::ColorScheme::Light ? QStringLiteral("light")
                                                                  : QStringLiteral("unknown");
#else
    const QString SchemeName = QStringLiteral("not told"); // Qt 6.4 only (Debian 12): no colour-scheme hint
#endif
    Say(QStringLiteral("Qt %1, style %2, colour scheme %3, window drawn at %4")
            .arg(QString::fromLatin1(qVersion()), QApplication::style()->name(), SchemeName)
            .arg(Window->devicePixelRatioF()));
    const QPalette Colours = QApplication::palette();
    Say(QStringLiteral("palette: window %1, lightness %2")
            .arg(Colours.color(QPalette::Window).name())
            .arg(Colours.color(QPalette::Window).lightness()));
}

// How long the compositor may take to answer, even on a loaded machine.
constexpr int AnswerMs = 5000;

QString StatesText(Qt::WindowStates States)
{
    return States & (Qt::WindowMaximized | Qt::WindowFullScreen) ? QStringLiteral("maximised")
                                                                 : QStringLiteral("normal");
}

// Asks a window that cannot grow to maximise, the way Qt's own title bar does
// it, waits for the compositor to maximise it, for the program to take that
// back and for the compositor to report the normal state again, and reports
// the size and state it ended with, or what did not come in time.
void Maximise(QWidget* Window)
{
    QPointer<QWidget> Held = Window;
    const QSize Before = Window->size();
    const TReportedStates Reported(Window->windowHandle());
    Window->windowHandle()->setWindowStates(Qt::WindowMaximized);
    const bool Answered = QTest::qWaitFor([&] { return !Held || Reported.Maximised; }, AnswerMs);
    const auto Back = [&] {
        return !(Reported.Last & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !Held->isMaximized()
               && Held->size() == Before;
    };
    const bool Undone = Answered && QTest::qWaitFor([&] { return !Held || Back(); }, AnswerMs);
    if (!Held)
        return;
    QString Outcome;
    if (!Answered)
        Outcome = QStringLiteral(", not maximised by the compositor within %1 ms").arg(AnswerMs);
    else if (!Undone)
        Outcome = QStringLiteral(", not back within %1 ms after the compositor maximised it"
                                 " (compositor: %2, window: %3)")
                      .arg(AnswerMs)
                      .arg(StatesText(Reported.Last), StatesText(Held->windowState()));
    const QSize After = Held->size();
    Say(QStringLiteral("maximise %1: %2x%3 -> %4x%5%6")
            .arg(Held->windowTitle())
            .arg(Before.width())
            .arg(Before.height())
            .arg(After.width())
            .arg(After.height())
            .arg(Outcome));
}

} // namespace

int main(int argc, char* argv[])
{
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    InitApplication(App);
    for (int I = 1; I < argc; ++I) {
        const QString Argument = QString::fromLocal8Bit(argv[I]);
        if (Argument == QLatin1String("--outside"))
            Outside = true;
        else
            ShownMs = Argument.toInt();
    }
    Say(QStringLiteral("platform %1, %2 pixels per inch, device pixel ratio %3")
            .arg(QGuiApplication::platformName())
            .arg(ScreenDensity::ScreenPixelsPerInch())
            .arg(App.primaryScreen()->devicePixelRatio()));
    FormMain = new TFormMain;
    FormMain->show();
    if (!QTest::qWaitForWindowExposed(FormMain))
        return 1;
    Say(QStringLiteral("window ") + FormMain->windowTitle());
    QTest::qWait(ShownMs);
    SayDesktop(FormMain);
    const bool Across = FormMain->ScrollBox->horizontalScrollBar()->isVisible();
    const bool Down = FormMain->ScrollBox->verticalScrollBar()->isVisible();
    Say(QStringLiteral("scroll bars %1: %2")
            .arg(FormMain->windowTitle(), Across && Down ? QStringLiteral("both")
                                          : Across       ? QStringLiteral("horizontal")
                                          : Down         ? QStringLiteral("vertical")
                                                         : QStringLiteral("none")));

    // From outside, whoever holds the keys is what counts.
    if (Outside)
        QObject::connect(&App, &QGuiApplication::focusWindowChanged, [](QWindow* Focus) {
            if (Focus)
                Say(QStringLiteral("active ") + Focus->title());
        });
    TCloser Closer;
    const auto Later = [](QObject* Context, std::function<void()> Step) {
        QTimer::singleShot(ShownMs, Context, std::move(Step));
    };
    Closer.Handle = [&](QWidget* Window) {
        if (!Window->windowHandle() || !Window->windowHandle()->isExposed())
            return false;
        Say(QStringLiteral("window ") + Window->windowTitle());
        SayWhole(Window);
        if (Outside) {
            const QString Title = Window->windowTitle();
            QObject::connect(Window->windowHandle(), &QWindow::visibleChanged, Window, [Title](bool Visible) {
                if (!Visible)
                    Say(QStringLiteral("closed ") + Title);
            });
            if (Window->minimumSize() == Window->maximumSize())
                new TSizeReporter(Window);
            if (auto* About = qobject_cast<TFormAbout*>(Window))
                Later(About, [About] { ClickFailingHandler(About); });
            return true;
        }
        if (Window->minimumSize() == Window->maximumSize())
            Maximise(Window);
        if (auto* About = qobject_cast<TFormAbout*>(Window)) {
            Later(About, [About] {
                ClickFailingHandler(About);
                About->ButtonClose->click();
            });
        } else if (auto* Progress = qobject_cast<TFormProgress*>(Window)) {
            Later(Progress, [Progress] { Progress->ButtonCancel->click(); });
        } else if (auto* Dialog = qobject_cast<QDialog*>(Window)) {
            Later(Dialog, [Dialog] { Dialog->reject(); });
        }
        return true;
    };

    // The verdict box.
    FormMain->Edit1->setText(QStringLiteral("0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE"));
    FormMain->EditWebHash->setText(FormMain->Edit1->text());
    FormMain->ButtonVergleich->setEnabled(true);
    // The main window with a digest in both fields.
    SayWhole(FormMain);
    FormMain->ButtonVergleich->click();
    // About, and the exception display over it.
    FormMain->ButtonInfo->click();
    // The progress window: a computation made slow.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("Dialer.exe"));
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(QByteArray(4 << 20, 'a')) != 4 << 20)
        return 1;
    File.close();
    // By itself, a block per moment; from outside, long enough to be closed by hand.
    FormMain->AfterRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(Outside ? 100 : ShownMs)); };
    FormMain->ChooseFile(Path);
    FormMain->ButtonHash->click();
    FormMain->AfterRead = nullptr;
    // The open-file dialog.
    FormMain->ButtonOpenEXE->click();

    delete FormMain;
    FormMain = nullptr;
    Say(QStringLiteral("done"));
    return 0;
}
