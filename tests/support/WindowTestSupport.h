#pragma once
// What the window tests share: quiet offscreen runs, an active window, the
// recorder of message boxes, the snapshot of the main window's workflow, the
// check that a test left no window behind and the scaffold of the main
// window's tests around it; and the digest of the one-byte file "a".
#include <QApplication>
#include <QColor>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "ScreenDensity.h"

class QLabel;
class QPlainTextEdit;
class QWidget;
class TFormMain;

// The offscreen platform warns about every window feature it lacks; those
// warnings are dropped, everything else goes on to the handler before.
void QuietenOffscreenWarnings();
bool IsOffscreenWarning(const QString& Message);
// Once in a window test: the application set up as the program sets it up, and
// on the offscreen platform its warnings dropped.
void SetUpApplication();

// Makes Window the application's active window at once. The offscreen platform
// hands the activation back to no window once a dialog has gone, and a
// request to activate (QWidget::activateWindow) does nothing there while it
// still counts the window as focused.
void MakeActive(QWidget* Window);
// Shows Window and makes it the active one; false when it never became active.
[[nodiscard]] bool ShowActive(QWidget* Window);
// Focus follows the activation, which the platform may deliver a little later.
[[nodiscard]] bool FocusArrives(const QWidget* Widget);

// The top-level widgets still there once deferred deletions have run, by class
// and object name: what a test left behind.
[[nodiscard]] QStringList TopLevelsLeft();
// After a test function: fails it, naming them, when any are left.
void VerifyNothingLeft();

// Adds a button to Window whose handler, connected as the windows connect
// theirs, throws, and clicks it: the default exception display comes up over
// Window and blocks until it is closed.
void ClickFailingHandler(QWidget* Window);

inline const QString DigestOfA = QStringLiteral("0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE");

// Watches from a timer for a modal message box; hands each new one, once it is
// shown, to OnSeen and then presses CloseKey on it. A box still open on a later
// turn did not close on that key: it is closed all the same, so that the
// failing test does not hang.
class TBoxWatcher : public QObject {
public:
    TBoxWatcher(std::function<void(QMessageBox*)> OnSeen, Qt::Key CloseKey, int IntervalMs);

private:
    void Poll();

    std::function<void(QMessageBox*)> Seen;
    Qt::Key Key;
    QTimer Timer;
    QPointer<QMessageBox> Last; // a later box may take the address of a deleted one
};

// A message box as it was shown.
struct TBoxSeen {
    QString Caption, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons; // their texts without the mnemonics' "&"
    bool OkIsDefault = false;
    bool OkIsEscape = false;
    Qt::WindowModality Modality = Qt::NonModal;
    bool Centred = false; // on its screen's available area, to two pixels
};

// Records each modal message box while it lives and closes it with CloseKey;
// Escape, the default, also proves that OK is the escape button.
class TBoxRecorder {
public:
    explicit TBoxRecorder(Qt::Key CloseKey = Qt::Key_Escape, int IntervalMs = 5);
    std::vector<TBoxSeen> Seen;
    QStringList Texts() const;
    // Runs on each box as it is recorded, for what only one test looks at.
    std::function<void(const QMessageBox*)> AlsoOnSeen;

private:
    void Record(const QMessageBox* Box);
    TBoxWatcher Watcher;
};

// The looks of the three step labels, emphasised (bold, in the window-text
// colour) or subdued (regular, in grey), and of the explanation text: in the
// window-text colour once a digest is shown, silver before (on a dark scheme
// their stand-ins, SchemeColours.h). Other: neither,
// or a label no longer sized to its text.
inline const QColor Silver(192, 192, 192);
inline const QColor Grey(128, 128, 128);
enum class TStepLook { Emphasised, Subdued, Other };
TStepLook LookOf(const QLabel* Label);
TStepLook LookOf(const QPlainTextEdit* Explanation);

// What the workflow keeps in the main window.
struct TWindowState {
    QString Path, Digest;
    TStepLook Step1, Step2, Step3;
    bool HashEnabled, VergleichEnabled;
    TStepLook Explanation;
    bool operator==(const TWindowState&) const = default;
};
char* toString(const TWindowState& S);
TWindowState WindowState(const TFormMain* Form);
// The workflow's states: the first look, a file chosen, its digest shown.
TWindowState Start();
TWindowState FileChosen(const QString& Path);
TWindowState DigestShown(const QString& Path, const QString& Digest);

// The scaffold of a test of the main window: once, the application set up as
// the program sets it up and a folder for the test's files; for each test
// function a new main window, which FormMain names as in the program, and
// after it the check that nothing was left behind.
class TMainWindowTest : public QObject {
    Q_OBJECT

protected:
    enum class TStart { Hidden, ShownActive };
    explicit TMainWindowTest(TStart Opening = TStart::Hidden);

    // What a test adds: once after the application is set up; for each test
    // function once its window is made (before it is shown), and before the
    // window goes. A failed check in them fails the test as in a slot.
    virtual void SetUpCase() {}
    virtual void SetUp() {}
    virtual void TearDown() {}

    TWindowState State() const;

    TFormMain* Form = nullptr;
    QTemporaryDir Dir;

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    TStart Opening;
};

// The main of a window test, as the program's own: the windows scale
// themselves, Qt's scaling is off.
template <class TTest>
int RunWindowTest(int argc, char* argv[])
{
    ScreenDensity::DisableToolkitScaling();
    QApplication App(argc, argv);
    TTest Test;
    return QTest::qExec(&Test, argc, argv);
}
