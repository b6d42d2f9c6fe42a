// Every window the program opens besides the main window has as its transient
// parent the window it blocks, so that a compositor that places windows itself
// (Wayland) keeps it above that window: the message boxes, the default exception
// display (from the main window and from the About dialog), About, the progress
// window and the open-file dialog. Each is opened through the real handlers and
// seen from a timer while its own event loop runs.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <thread>

#include "AppShell.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"
#include "WertspiegelFrmProgress.h"

namespace {

// Checks who owns each window the main window or the About dialog opens, and that a blocking
// window gets the keyboard back after its owner was activated. A data row names the case; the test
// starts a polling timer and then clicks the real button. That click returns only once the opened
// window has closed, so the looking and closing happen in timer ticks inside it, and the results
// are compared afterwards. The timer must therefore run before the click, or nothing would end the
// window's event loop.
enum class TOwner { MainWindow, About };

// What was seen of the window under test.
struct TSeen {
    QString Class, Caption;
    // Guarded, since the comparison comes after the windows have closed: a parent deleted by then
    // reads as null instead of dangling.
    QPointer<QWindow> TransientParent;
    bool Seen = false;
};

// Finds the first visible window of the kind under test, records it and closes
// it; About dialogs go to OnAbout, which closes them itself.
class TWindowWatcher : public QObject {
public:
    TWindowWatcher(const QMetaObject& Kind_, std::function<void(TFormAbout*)> OnAbout_)
        : Kind(Kind_), OnAbout(std::move(OnAbout_))
    {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Timer.start(5);
    }
    TSeen Seen;

private:
    // One tick: a window of the wanted kind is recorded first and closed after, while its handle
    // and parent still exist. Windows of another kind stay open, except that each About dialog is
    // handed to OnAbout whatever the kind.
    void Poll()
    {
        for (QWidget* Window : QApplication::topLevelWidgets()) {
            // The transient parent belongs to the native window, which a widget has only once it
            // was created.
            if (!Window->isVisible() || !Window->windowHandle())
                continue;
            // cast() also accepts classes derived from Kind; after the first record nothing more
            // is recorded.
            const bool Record = !Seen.Seen && Kind.cast(Window);
            if (Record)
                Seen = {QString::fromLatin1(Window->metaObject()->className()), Window->windowTitle(),
                        Window->windowHandle()->transientParent(), true};
            if (auto* About = qobject_cast<TFormAbout*>(Window)) {
                // The dialog is found again on every tick while it is open, but must be handled
                // once.
                if (About != LastAbout) {
                    LastAbout = About;
                    // Deferred so that Poll returns first: the handler can open an exception
                    // display with an event loop of its own, and this timer has to tick there to
                    // record and close that box. With About as context the call is dropped if the
                    // dialog is deleted before.
                    QTimer::singleShot(0, About, [this, About] { OnAbout(About); });
                }
            } else if (!Record) {
                continue;
            } else if (auto* Progress = qobject_cast<TFormProgress*>(Window)) {
                Progress->ButtonCancel->click();
            } else if (auto* Dialog = qobject_cast<QDialog*>(Window)) {
                Dialog->reject();
            }
        }
    }

    // Held by reference, so the meta object must outlive the watcher; the static ones passed here
    // do.
    const QMetaObject& Kind;
    std::function<void(TFormAbout*)> OnAbout;
    QPointer<TFormAbout> LastAbout;
    QTimer Timer;
};

} // namespace

class TWindowOwnersTest : public TMainWindowTest {
    Q_OBJECT

public:
    TWindowOwnersTest() : TMainWindowTest(TStart::ShownActive) {}

private slots:
    void OwnedByTheWindowItBlocks_data()
    {
        QTest::addColumn<QString>("Case");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<TOwner>("Owner");
        QTest::newRow("Informationen") << QStringLiteral("identical") << QStringLiteral("Informationen") << TOwner::MainWindow;
        QTest::newRow("Warnung") << QStringLiteral("different") << QStringLiteral("Warnung") << TOwner::MainWindow;
        QTest::newRow("Fehler") << QStringLiteral("changed while read") << QStringLiteral("Fehler") << TOwner::MainWindow;
        QTest::newRow("exception display, main window")
            << QStringLiteral("open error") << QStringLiteral("Wertspiegel") << TOwner::MainWindow;
        QTest::newRow("exception display, About")
            << QStringLiteral("error in About") << QStringLiteral("Wertspiegel") << TOwner::About;
        QTest::newRow("About") << QStringLiteral("about") << QStringLiteral("Info über...") << TOwner::MainWindow;
        QTest::newRow("progress") << QStringLiteral("progress") << QStringLiteral("Hash-Wert wird ermittelt")
                                  << TOwner::MainWindow;
        QTest::newRow("file dialog") << QStringLiteral("file dialog") << QString() << TOwner::MainWindow;
    }

    // Picks the kind to watch for, sets up the state that leads to the window, and clicks. In
    // "error in About" the kind stays QMessageBox, so the About dialog is only the way to the box
    // and its expected owner.
    void OwnedByTheWindowItBlocks()
    {
        QFETCH(QString, Case);
        QFETCH(QString, Caption);
        QFETCH(TOwner, Owner);

        const QMetaObject* Kind = &QMessageBox::staticMetaObject;
        if (Case == "about")
            Kind = &TFormAbout::staticMetaObject;
        else if (Case == "progress")
            Kind = &TFormProgress::staticMetaObject;
        else if (Case == "file dialog")
            Kind = &QFileDialog::staticMetaObject;

        // The About dialog that opened, and what its own button's handler does.
        QPointer<QWindow> AboutWindow;
        const auto OnAbout = [&](TFormAbout* About) {
            // Taken before the failing handler runs, as the expected parent of the box it brings
            // up.
            AboutWindow = About->windowHandle();
            if (Case == "error in About") {
                ClickFailingHandler(About);
            }
            About->ButtonClose->click();
        };
        TWindowWatcher Watcher(*Kind, OnAbout);

        const QString Path = Dir.filePath(QStringLiteral("Dialer.exe"));
        if (Case == "identical" || Case == "different") {
            Form->Edit1->setText(DigestOfA);
            Form->EditWebHash->setText(Case == "identical" ? DigestOfA : QStringLiteral("0"));
            // Enabled by hand because the digest was put in without computing it, and click() does
            // nothing on a disabled button.
            Form->ButtonVergleich->setEnabled(true);
            Form->ButtonVergleich->click();
        } else if (Case == "changed while read" || Case == "progress") {
            WriteFile(Path, QByteArray(8 << 20, 'a'));
            if (Case == "changed while read") {
                // Done lives in the mutable lambda: the first call appends one byte, taking the
                // file from 8388608 to 8388609 bytes, and later calls return at once.
                Form->AfterRead = [Path, Done = false]() mutable {
                    if (std::exchange(Done, true))
                        return;
                    QFile File(Path);
                    if (File.open(QIODevice::Append))
                        File.write("w");
                };
            } else {
                // Slow enough for the progress window to show.
                Form->AfterRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
            }
            Form->ChooseFile(Path);
            Form->ButtonHash->click();
        } else if (Case == "open error") {
            Form->ChooseFile(Dir.filePath(QStringLiteral("fehlt.exe")));
            Form->ButtonHash->click();
        } else if (Case == "error in About" || Case == "about") {
            Form->ButtonInfo->click();
        } else if (Case == "file dialog") {
            Form->ButtonOpenEXE->click();
        }

        QVERIFY2(Watcher.Seen.Seen, qPrintable(Case));
        if (!Caption.isEmpty())
            QCOMPARE(Watcher.Seen.Caption, Caption);
        QWindow* Expected = Owner == TOwner::About ? AboutWindow.data() : Form->windowHandle();
        // Without this a missing owner and a window without a transient parent would both be null
        // and compare equal.
        QVERIFY(Expected);
        QVERIFY2(Watcher.Seen.TransientParent == Expected,
                 qPrintable(QStringLiteral("%1 has as transient parent %2")
                                .arg(Watcher.Seen.Class,
                                     Watcher.Seen.TransientParent ? Watcher.Seen.TransientParent->title()
                                                                  : QStringLiteral("none"))));
    }

    // A click on a window that a modal one blocks makes the compositor activate
    // it, and Qt drops every key there: the blocking window must take the keys
    // back. Its owner is activated here as the compositor does it.
    void KeysBackToTheBlockingWindow_data()
    {
        QTest::addColumn<QString>("Case");
        QTest::newRow("box") << QStringLiteral("box");
        QTest::newRow("About") << QStringLiteral("about");
        QTest::newRow("file dialog") << QStringLiteral("file dialog");
    }

    void KeysBackToTheBlockingWindow()
    {
        QFETCH(QString, Case);
        QPointer<QWidget> Probed, Owner;
        bool OwnerHadKeys = false, KeysBack = false;
        // Notes that the owner really got the focus. Right after activateWindow() the blocking
        // window can still be active, which alone would pass for keys that came back.
        const auto Watch = connect(qApp, &QGuiApplication::focusWindowChanged, this, [&](QWindow* Focus) {
            if (Owner && Focus && Focus == Owner->windowHandle())
                OwnerHadKeys = true;
        });
        int Ticks = 0;
        QTimer Timer;
        connect(&Timer, &QTimer::timeout, this, [&] {
            QWidget* Modal = QApplication::activeModalWidget();
            if (!Modal || !Modal->isVisible())
                return;
            auto* About = qobject_cast<TFormAbout*>(Modal);
            if (!Probed) {
                // Waits for the window's own first activation, so that this is not taken for the
                // return of the keys.
                if (Modal->isActiveWindow()) {
                    Probed = Modal;
                    Owner = Modal->parentWidget()->window();
                    Owner->activateWindow();
                }
                return;
            }
            // Ends when the keys went to the owner and came back, or on the 401st tick without
            // that, about two seconds at 5 ms each.
            if (Modal == Probed && ((OwnerHadKeys && Probed->isActiveWindow()) || ++Ticks > 400)) {
                KeysBack = OwnerHadKeys && Probed->isActiveWindow();
                Probed = nullptr;
                // Cleared before closing: the focus then passes to the owner, which would
                // otherwise set OwnerHadKeys after a probe that timed out.
                Owner = nullptr;
                // Case doubles as the signal to close, which the same tick acts on below.
                Case = QStringLiteral("done");
            }
            if (Case == "done") {
                if (About)
                    About->ButtonClose->click();
                else if (auto* Dialog = qobject_cast<QDialog*>(Modal))
                    Dialog->reject();
            }
        });
        Timer.start(5);
        const QString Row = Case;
        if (Row == "box")
            ShowMessageBox(Form, TMessageKind::Information, QStringLiteral("Die Hash-Werte sind identisch."));
        else if (Row == "file dialog")
            Form->ButtonOpenEXE->click();
        else
            Form->ButtonInfo->click();
        // The lambda refers to locals while qApp and the test object live on; it goes before the
        // checks, as a failing one returns at once.
        disconnect(Watch);
        // Checked first, since KeysBack is false as well when the owner was never activated.
        QVERIFY2(OwnerHadKeys, "the owner was never activated");
        QVERIFY2(KeysBack, "the keys stayed with the blocked window");
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TWindowOwnersTest>(argc, argv);
}
#include "tst_WindowOwners.moc"
