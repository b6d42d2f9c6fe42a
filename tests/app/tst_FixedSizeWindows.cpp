// The windows that cannot grow (About, the three message boxes, the default
// exception display, the progress window) are asked to maximise the way Qt's
// own title bar on Wayland does it, through QWindow::setWindowStates; each must
// come back at once to the size and place it had. The offscreen platform, like
// a compositor, maximises whatever the window's maximum size says. The same for
// full screen, and for minimise, which a window manager offers on them all the
// same (openbox, KWin) and which would leave the main window visible but dead;
// and for a size the platform gives them of its own, as KWin 6 does at first.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "AppShell.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"
#include "WertspiegelFrmProgress.h"

namespace {

struct TProbe {
    bool Found = false;
    QString Class;
    QRect Before, After;
    bool SawState = false;   // the platform did maximise (minimise, resize...) it
    bool StateAfter = false; // and it still is
};

// Once a visible top-level of the kind under test is exposed, asks it to
// maximise, watches what comes of it from later ticks and closes the window.
// Nothing waits inside a tick: a nested event loop there may hold back the
// very events the window needs to go back.
class TMaximiser : public QObject {
public:
    TMaximiser(const QMetaObject& Kind_, Qt::WindowState State_) : Kind(Kind_), State(State_)
    {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Timer.start(5);
    }
    TProbe Probe;

private:
    void Poll()
    {
        if (Held) {
            Watch();
            return;
        }
        for (QWidget* Window : QApplication::topLevelWidgets()) {
            if (!Window->isVisible() || !Kind.cast(Window) || !Window->windowHandle())
                continue;
            if (Probe.Found)
                Close(Window); // asked and answered already
            else if (Window->windowHandle()->isExposed())
                Maximise(Window);
            return;
        }
    }

    void Maximise(QWidget* Window)
    {
        Held = Window;
        Probe.Found = true;
        Probe.Class = QString::fromLatin1(Window->metaObject()->className());
        Probe.Before = Window->geometry();
        QWindow* Handle = Window->windowHandle();
        if (State != Qt::WindowNoState)
            Connection = connect(Handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState Now) {
                if (Now == State)
                    Probe.SawState = true;
            });
        Asked.start();
        if (State == Qt::WindowNoState) {
            // KWin 6's first size: the window without Qt's title bar (6 x 33 on
            // Wayland), into which Qt fits contents and bar alike.
            QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
                Handle, QRect(Handle->geometry().topLeft(), Handle->geometry().size() - QSize(6, 33)));
            Probe.SawState = Window->size() != Probe.Before.size();
        } else {
            Handle->setWindowStates(State);
        }
    }

    // Without an answer the time runs out, and the window is seen as it stayed;
    // once back, nothing more may follow for a while.
    void Watch()
    {
        const bool Back = Probe.SawState && !(Held->windowState() & State) && Held->geometry() == Probe.Before;
        if (Back && !Settled.isValid())
            Settled.start();
        if (!(Settled.isValid() && Settled.elapsed() >= 50) && Asked.elapsed() < 1000)
            return;
        disconnect(Connection);
        Probe.After = Held->geometry();
        Probe.StateAfter = (Held->windowState() & State) != 0;
        QWidget* Window = Held;
        Held = nullptr;
        Close(Window);
    }

    static void Close(QWidget* Window)
    {
        if (auto* Progress = qobject_cast<TFormProgress*>(Window))
            Progress->ButtonCancel->click();
        else if (auto* Dialog = qobject_cast<QDialog*>(Window))
            Dialog->done(0);
    }

    const QMetaObject& Kind;
    const Qt::WindowState State;
    QTimer Timer;
    QPointer<QWidget> Held; // asked to maximise, not yet seen through
    QMetaObject::Connection Connection;
    QElapsedTimer Asked, Settled;
};

} // namespace

class TFixedSizeWindowsTest : public TMainWindowTest {
    Q_OBJECT

public:
    TFixedSizeWindowsTest() : TMainWindowTest(TStart::ShownActive) {}

private slots:
    void MaximiseLeavesSizeAndPlace_data()
    {
        QTest::addColumn<QString>("Case");
        QTest::addColumn<Qt::WindowState>("State");
        for (const char* Case : {"About", "Informationen", "Warnung", "Fehler", "exception display", "progress"})
            QTest::newRow(Case) << QString::fromLatin1(Case) << Qt::WindowMaximized;
        for (const char* Case : {"About", "Informationen", "progress"}) {
            QTest::addRow("%s, minimised", Case) << QString::fromLatin1(Case) << Qt::WindowMinimized;
            QTest::addRow("%s, full screen", Case) << QString::fromLatin1(Case) << Qt::WindowFullScreen;
            QTest::addRow("%s, sized by the platform", Case) << QString::fromLatin1(Case) << Qt::WindowNoState;
        }
    }

    void MaximiseLeavesSizeAndPlace()
    {
        QFETCH(QString, Case);
        QFETCH(Qt::WindowState, State);
        const QMetaObject* Kind = &QMessageBox::staticMetaObject;
        if (Case == "About")
            Kind = &TFormAbout::staticMetaObject;
        else if (Case == "progress")
            Kind = &TFormProgress::staticMetaObject;
        TMaximiser Maximiser(*Kind, State);

        if (Case == "About") {
            Form->ButtonInfo->click();
        } else if (Case == "Informationen") {
            ShowMessageBox(Form, TMessageKind::Information, QStringLiteral("Die Hash-Werte sind identisch."));
        } else if (Case == "Warnung") {
            ShowMessageBox(Form, TMessageKind::Warning, QStringLiteral("Die Hash-Werte sind nicht identisch!"));
        } else if (Case == "Fehler") {
            ShowMessageBox(Form, TMessageKind::Error, QStringLiteral("Fehler beim Ermitteln des Hash-Wertes."));
        } else if (Case == "exception display") {
            RunHandler(Form, [] { throw std::runtime_error("Datei kann nicht geöffnet werden"); });
        } else {
            // A computation slow enough for the progress window to show.
            const QString Path = Dir.filePath(QStringLiteral("Dialer.exe"));
            WriteFile(Path, QByteArray(8 << 20, 'a'));
            Form->AfterRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
            Form->ChooseFile(Path);
            Form->ButtonHash->click();
        }

        const TProbe& P = Maximiser.Probe;
        QVERIFY2(P.Found, qPrintable(Case));
        QVERIFY2(P.SawState, "the platform never changed the window's state");
        QVERIFY2(!P.StateAfter, qPrintable(P.Class + QStringLiteral(" kept the state")));
        QCOMPARE(P.After, P.Before);
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFixedSizeWindowsTest>(argc, argv);
}
#include "tst_FixedSizeWindows.moc"
