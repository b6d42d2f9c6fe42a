// While the worker computes, the main window sends the user on to the progress
// window: when a window manager activates the main window, and when the user
// clicks into it while it is active already (a compositor that refused the
// progress window's activation before leaves it so), the progress window
// becomes the active one and takes the keys.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <thread>

#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"
#include "WertspiegelFrmProgress.h"

namespace {

// Swallows the main window's activation before anything else sees it, as if
// it had come from a click that the program never learnt about.
class TActivationHider : public QObject {
public:
    explicit TActivationHider(QWidget* Window_) : Window(Window_) { qApp->installEventFilter(this); }
    ~TActivationHider() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return Event->type() == QEvent::WindowActivate && Watched->isWidgetType()
            && static_cast<QWidget*>(Watched)->window() == Window;
    }

private:
    QWidget* Window;
};

} // namespace

class TProgressForwardTest : public TMainWindowTest {
    Q_OBJECT

public:
    TProgressForwardTest() : TMainWindowTest(TStart::ShownActive) {}

private slots:
    void ProgressComesForward_data()
    {
        QTest::addColumn<bool>("ClickOnActiveWindow");
        QTest::newRow("main window activated") << false;
        QTest::newRow("click on the active main window") << true;
    }

    void ProgressComesForward()
    {
        QFETCH(bool, ClickOnActiveWindow);
        const QString Path = Dir.filePath(QStringLiteral("Dialer.exe"));
        WriteFile(Path, QByteArray(64 << 20, 'a'));
        Form->AfterRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        Form->ChooseFile(Path);

        bool Ready = false, MainWasActive = false, ProgressActive = false, KeysToProgress = false;
        QPointer<TFormProgress> Seen;
        QTimer Poll;
        connect(&Poll, &QTimer::timeout, this, [&] {
            auto* Progress = Form->findChild<TFormProgress*>();
            if (Seen || !Progress || !Progress->isVisible())
                return;
            Seen = Progress;
            Ready = QTest::qWaitForWindowActive(Progress, 2000);
            if (ClickOnActiveWindow) {
                {
                    TActivationHider Hider(Form);
                    Form->activateWindow();
                    MainWasActive = QTest::qWaitFor([&] { return Form->isActiveWindow(); }, 2000);
                }
                QTest::mouseClick(Form->Memo1, Qt::LeftButton);
            } else {
                Form->activateWindow();
            }
            ProgressActive = QTest::qWaitFor([&] { return Seen && Seen->isActiveWindow(); }, 2000);
            KeysToProgress = Seen && QGuiApplication::focusWindow() == Seen->windowHandle()
                && Seen->isAncestorOf(QApplication::focusWidget());
            if (Seen)
                Seen->ButtonCancel->click();
        });
        Poll.start(5);
        Form->ButtonHash->click();

        QVERIFY2(Ready, "the progress window was not active at first");
        if (ClickOnActiveWindow)
            QVERIFY2(MainWasActive, "the main window never became active");
        QVERIFY2(ProgressActive, "the progress window did not come forward");
        QVERIFY2(KeysToProgress, "the keys do not go to the progress window");
        QVERIFY(Form->Edit1->text().isEmpty()); // cancelled
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TProgressForwardTest>(argc, argv);
}
#include "tst_ProgressForward.moc"
