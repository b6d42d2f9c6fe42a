/*
 * Carries Qt Test cases for the main window: sets up the application once, makes a fresh form for
 * each test and afterwards checks that no top-level widget is left. WindowState reads the form
 * into a value that tests can compare with Start, FileChosen or DigestShown, and toString prints
 * it. Message boxes are handled from a timer, because a modal box runs its own event loop while
 * the code that opened it waits.
 */
#include "WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <stdexcept>
#include <utility>

#include "AppShell.h"
#include "SchemeColours.h"
#include "WertspiegelFrmMain.h"

namespace {

QtMessageHandler PreviousHandler = nullptr;

// Passes everything else on to the handler that was there before, so other warnings still reach
// the log.
void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (!IsOffscreenWarning(Message))
        PreviousHandler(Type, Context, Message);
}

} // namespace

bool IsOffscreenWarning(const QString& Message)
{
    return Message.startsWith(QLatin1String("This plugin does not support"));
}

// To be installed once: a second time QuietHandler would be stored as its own predecessor and call
// itself without end.
void QuietenOffscreenWarnings()
{
    PreviousHandler = qInstallMessageHandler(QuietHandler);
}

// Needs an existing QApplication, since it reads the platform's name and dereferences qApp.
void SetUpApplication()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QuietenOffscreenWarnings();
        // Offscreen, the windows take the palette the test gives them, not
        // the dark one the developer's desktop may ask for through its portal.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    }
    InitApplication(*qApp);
}

void MakeActive(QWidget* Window)
{
    // Deprecated from Qt 6.5 on for programs, which should ask the platform;
    // a test on a platform without a window manager needs the direct way.
    // Qt 6.4 only (Debian 12): the version guard, not the warning's switch.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
#endif
    QApplication::setActiveWindow(Window);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QT_WARNING_POP
#endif
}

// show() comes first, as there is no window to activate or wait for before it. False means that
// the wait timed out.
bool ShowActive(QWidget* Window)
{
    Window->show();
    MakeActive(Window);
    return QTest::qWaitForWindowActive(Window);
}

// Focus changes arrive through the event loop, so this keeps it running for up to two seconds and
// returns as soon as Widget has the focus.
bool FocusArrives(const QWidget* Widget)
{
    return QTest::qWaitFor([Widget] { return QApplication::focusWidget() == Widget; }, 2000);
}

// Objects given to deleteLater() go only when their DeferredDelete events are delivered, so these
// are sent by hand. The wait handles other pending events, which may release more objects, hence
// the second round.
QStringList TopLevelsLeft()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList Left;
    for (QWidget* W : QApplication::topLevelWidgets())
        Left << QString::fromLatin1(W->metaObject()->className()) + u' ' + W->objectName();
    return Left;
}

void VerifyNothingLeft()
{
    const QStringList Left = TopLevelsLeft();
    QVERIFY2(Left.isEmpty(), qPrintable(Left.join(u", ")));
}

void ClickFailingHandler(QWidget* Window)
{
    auto* Failing = new QPushButton(QStringLiteral("Fehlerhaft"), Window);
    struct TFailing : QObject {
        void Click(QObject*) { throw std::runtime_error("Fehler im Dialog"); }
    };
    // Window owns the button and the button owns the receiver, so both go with the window.
    auto* Receiver = new TFailing;
    Receiver->setParent(Failing);
    ConnectClick(Failing, Receiver, &TFailing::Click);
    // click() needs the button enabled, not visible, so it need not be shown.
    Failing->click();
}

// OnSeen must be callable, since Poll calls it unchecked. The timer fires only in a running event
// loop, the box's own included.
TBoxWatcher::TBoxWatcher(std::function<void(QMessageBox*)> OnSeen, Qt::Key CloseKey, int IntervalMs)
    : Seen(std::move(OnSeen)), Key(CloseKey)
{
    connect(&Timer, &QTimer::timeout, this, &TBoxWatcher::Poll);
    Timer.start(IntervalMs);
}

void TBoxWatcher::Poll()
{
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box || !Box->isVisible() || !QTest::qWaitForWindowExposed(Box))
        return;
    // The same box again means that the key did not close it; done(0) ends its loop so that the
    // test does not hang.
    if (Box == Last) {
        Box->done(0);
        return;
    }
    Last = Box;
    // Seen gets the box while it is still open; the key that closes it follows.
    Seen(Box);
    QTest::keyClick(Box, Key);
}

// The lambda may capture this already here: the timer cannot fire before an event loop runs, by
// which time the recorder is complete.
TBoxRecorder::TBoxRecorder(Qt::Key CloseKey, int IntervalMs)
    : Watcher([this](QMessageBox* Box) { Record(Box); }, CloseKey, IntervalMs)
{
}

void TBoxRecorder::Record(const QMessageBox* Box)
{
    TBoxSeen S;
    S.Caption = Box->windowTitle();
    S.Text = Box->text();
    S.Icon = Box->icon();
    // Mnemonic marks are dropped, so "&OK" is recorded as "OK".
    for (QAbstractButton* Button : Box->buttons())
        S.Buttons << Button->text().remove(QLatin1Char('&'));
    S.OkIsDefault = Box->defaultButton() == Box->button(QMessageBox::Ok);
    S.OkIsEscape = Box->escapeButton() == Box->button(QMessageBox::Ok);
    S.Modality = Box->windowModality();
    const QPoint Offset = Box->frameGeometry().center() - Box->screen()->availableGeometry().center();
    // The offsets of both axes are added: one pixel each way still passes, two and one do not.
    S.Centred = Offset.manhattanLength() <= 2;
    // Stored before AlsoOnSeen runs, so that callback already finds this box in Seen.
    Seen.push_back(S);
    if (AlsoOnSeen)
        AlsoOnSeen(Box);
}

QStringList TBoxRecorder::Texts() const
{
    QStringList Texts;
    for (const TBoxSeen& Box : Seen)
        Texts << Box.Text;
    return Texts;
}

TStepLook LookOf(const QLabel* Label)
{
    if (Label->size() != Label->sizeHint()) // a label that no longer fits its text
        return TStepLook::Other;
    const bool Bold = Label->font().bold();
    const QColor Colour = Label->palette().color(QPalette::WindowText);
    // The label's colour is held against the application's palette for labels, not its own, which
    // may carry the colour under test. Bold and colour must agree; a bold label in the subdued
    // colour is Other.
    if (Bold && Colour == QApplication::palette(Label).color(QPalette::WindowText))
        return TStepLook::Emphasised;
    if (!Bold && Colour == SchemeColours::SubduedStep(QApplication::palette(Label)))
        return TStepLook::Subdued;
    return TStepLook::Other;
}

TStepLook LookOf(const QPlainTextEdit* Explanation)
{
    const QColor Colour = Explanation->palette().color(QPalette::Text);
    if (Colour == SchemeColours::SubduedExplanation(QApplication::palette(Explanation)))
        return TStepLook::Subdued;
    if (Colour == QApplication::palette(Explanation).color(QPalette::WindowText))
        return TStepLook::Emphasised;
    return TStepLook::Other;
}

// Look picks its letter by the enum's number, so TStepLook must keep the order Emphasised,
// Subdued, Other. Start() prints looks=ESS. The copy from qstrdup belongs to the caller.
char* toString(const TWindowState& S)
{
    const auto Look = [](TStepLook L) { return QChar::fromLatin1("ESO"[static_cast<int>(L)]); };
    return qstrdup(QStringLiteral("{path=%1 digest=%2 looks=%3%4%5 hash=%6 vergleich=%7 explanation=%8}")
                       .arg(S.Path, S.Digest)
                       .arg(Look(S.Step1))
                       .arg(Look(S.Step2))
                       .arg(Look(S.Step3))
                       .arg(S.HashEnabled)
                       .arg(S.VergleichEnabled)
                       .arg(Look(S.Explanation))
                       .toUtf8()
                       .constData());
}

TWindowState WindowState(const TFormMain* Form)
{
    // Filled by position: the order must match the members of TWindowState, as in the three
    // expected states below.
    return {Form->ChosenPath(), Form->Edit1->text(), LookOf(Form->LabelStep1), LookOf(Form->LabelStep2),
            LookOf(Form->LabelStep3), Form->ButtonHash->isEnabled(), Form->ButtonVergleich->isEnabled(),
            LookOf(Form->Memo1)};
}

// From here the emphasis moves one step on per state: ESS, then SES, then SSE. The hash button is
// enabled from FileChosen on, the Vergleich button and the emphasised explanation come with
// DigestShown.
TWindowState Start()
{
    using enum TStepLook;
    return {QString(), QString(), Emphasised, Subdued, Subdued, false, false, Subdued};
}

TWindowState FileChosen(const QString& Path)
{
    using enum TStepLook;
    return {Path, QString(), Subdued, Emphasised, Subdued, true, false, Subdued};
}

TWindowState DigestShown(const QString& Path, const QString& Digest)
{
    using enum TStepLook;
    return {Path, Digest, Subdued, Subdued, Emphasised, true, true, Emphasised};
}

TMainWindowTest::TMainWindowTest(TStart Opening_) : Opening(Opening_) {}

TWindowState TMainWindowTest::State() const
{
    return WindowState(Form);
}

void TMainWindowTest::initTestCase()
{
    SetUpApplication();
    QVERIFY(Dir.isValid());
    SetUpCase();
}

void TMainWindowTest::init()
{
    Form = new TFormMain;
    FormMain = Form;
    SetUp();
    // A failed QVERIFY in SetUp leaves only SetUp, so the failure is asked for here. Showing comes
    // last, which lets SetUp prepare the window while it is hidden.
    if (!QTest::currentTestFailed() && Opening == TStart::ShownActive)
        QVERIFY(ShowActive(Form));
}

void TMainWindowTest::cleanup()
{
    // Qt Test calls cleanup after a failed init as well. TearDown runs while the form still
    // exists.
    if (Form)
        TearDown();
    delete Form;
    Form = nullptr;
    FormMain = nullptr;
    // A tooltip is a top-level widget of its own and would count as left over.
    QToolTip::hideText();
    VerifyNothingLeft();
}
