// The About dialog as the main window opens it: built anew for each opening,
// owned by the main window and released, at its own place wherever the main
// window is, blocking the main window, by Alt+I, and its keys.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

#include "FormMainTest.h"
#include "WertspiegelFrmAbout.h"

namespace {

// Runs Step on each About dialog once it is the active modal window. A dialog
// that Step leaves open is closed by a watchdog after five seconds, so such a
// fault fails the test instead of hanging it.
class TAboutDriver : public QObject {
public:
    explicit TAboutDriver(std::function<void(TFormAbout*)> OnOpen) : Step(std::move(OnOpen))
    {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Timer.start(5);
    }
    std::vector<QPointer<TFormAbout>> Opened;
    bool WatchdogFired = false;
    bool Active = true; // each dialog became the active window by itself

private:
    void Poll()
    {
        auto* Dialog = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        if (!Dialog || !Dialog->isVisible())
            return;
        if (!Opened.empty() && Opened.back() == Dialog) {
            if (++Polls > 1000) {
                WatchdogFired = true;
                Dialog->done(0);
            }
            return;
        }
        Polls = 0;
        Opened.emplace_back(Dialog);
        // Opened from a mnemonic's delayed click, the offscreen platform leaves
        // the main window active; a window manager would activate the dialog.
        if (!QTest::qWaitForWindowActive(Dialog, 2000)) { // generous for a loaded machine
            Active = false;
            Dialog->activateWindow();
            [[maybe_unused]] const bool Now = QTest::qWaitForWindowActive(Dialog);
        }
        Step(Dialog);
    }
    std::function<void(TFormAbout*)> Step;
    QTimer Timer;
    int Polls = 0;
};

} // namespace

class TFormMainAboutTest : public TFormMainTest {
    Q_OBJECT

    QPoint CentreInWindow(const QWidget* W) const { return W->mapTo(Form, W->rect().center()); }

private slots:
    // Each opening builds a dialog of its own, owned by the main window, and
    // releases it once it has closed; nothing of the first carries over.
    void AboutIsBuiltAnewForEachOpening()
    {
        QVERIFY(ShowActive(Form));
        const QRect Before = Form->frameGeometry();
        struct TSeen {
            QWidget* Parent;
            bool IsFormAbout;
            QPoint At;
            bool FocusOnClose;
        };
        std::vector<TSeen> Seen;
        TAboutDriver Driver([&](TFormAbout* Dialog) {
            Seen.push_back({Dialog->parentWidget(), FormAbout == Dialog, Dialog->frameGeometry().topLeft(),
                            FocusArrives(Dialog->ButtonClose)});
            Dialog->move(20, 30); // must not carry over to the next opening
            Dialog->Label4->setFocus();
            Dialog->ButtonClose->click();
        });
        Form->ButtonInfo->click();
        QCOMPARE(Driver.Opened.size(), std::size_t(1));
        QVERIFY(Driver.Opened[0]); // released, not yet destroyed
        QVERIFY(!Driver.Opened[0]->isVisible());
        Form->ButtonInfo->click();
        QCOMPARE(Driver.Opened.size(), std::size_t(2));
        QVERIFY(Driver.Opened[0] != Driver.Opened[1]);
        QCOMPARE(FormAbout.data(), Driver.Opened[1].data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Driver.Opened[0]);
        QVERIFY(!Driver.Opened[1]);
        QVERIFY(!FormAbout); // never left pointing at a destroyed dialog
        QVERIFY(!Driver.WatchdogFired);
        QVERIFY(Driver.Active);
        for (const TSeen& S : Seen) {
            QCOMPARE(S.Parent, Form);
            QVERIFY(S.IsFormAbout);
            QCOMPARE(S.At, QPoint(429, 335));
            QVERIFY(S.FocusOnClose);
        }
        QCOMPARE(Seen.size(), std::size_t(2));
        QCOMPARE(Form->frameGeometry(), Before);
        QCOMPARE(State(), Start());
        QVERIFY(!QGuiApplication::modalWindow());
    }

    void AboutOpensAtItsPlaceWhereverTheMainWindowIs()
    {
        QVERIFY(ShowActive(Form));
        std::vector<QPoint> At;
        TAboutDriver Driver([&](TFormAbout* Dialog) {
            At.push_back(Dialog->frameGeometry().topLeft());
            QVERIFY(FocusArrives(Dialog->ButtonClose));
            Dialog->ButtonClose->click();
        });
        for (const QPoint MainAt : {QPoint(0, 0), QPoint(600, 40), QPoint(311, 218)}) {
            Form->move(MainAt);
            Form->ButtonInfo->click();
        }
        QCOMPARE(At, (std::vector<QPoint>(3, QPoint(429, 335))));
        QVERIFY(Driver.Active);
    }

    // While the dialog is open the main window takes no input; afterwards it is
    // as it was.
    void AboutBlocksTheMainWindow()
    {
        QVERIFY(ShowActive(Form));
        bool MainVisible = false, DialogStillOpen = false;
        TAboutDriver Driver([&](TFormAbout* Dialog) {
            QCOMPARE(QApplication::activeModalWidget(), Dialog);
            QCOMPARE(QGuiApplication::modalWindow(), Dialog->windowHandle());
            QVERIFY(Dialog->isModal());
            // QApplication follows the platform's activation only as it handles events.
            QTRY_COMPARE(QApplication::activeWindow(), Dialog);
            DialogAnswers(QStringLiteral("/nonexistent")); // counts runs should Alt+A get through
            // Through the window system, where Qt applies the modal blocking.
            QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, CentreInWindow(Form->ButtonClose));
            QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, CentreInWindow(Form->ButtonOpenEXE));
            QTest::keyClick(Form->windowHandle(), Qt::Key_A, Qt::AltModifier);
            QTest::qWait(300);
            MainVisible = Form->isVisible();
            DialogStillOpen = Dialog->isVisible();
            Dialog->ButtonClose->click();
        });
        Form->ButtonInfo->click();
        QCOMPARE(Driver.Opened.size(), std::size_t(1));
        QVERIFY(Driver.Active);
        QVERIFY(MainVisible);
        QVERIFY(DialogStillOpen);
        QCOMPARE(Dialogs->Runs, 0);
        QCOMPARE(State(), Start());
        QVERIFY(!QApplication::activeModalWidget());
        // The same click reaches the main window again.
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, CentreInWindow(Form->ButtonOpenEXE));
        QTRY_COMPARE(Dialogs->Runs, 1);
    }

    // Alt+I opens it.
    void AboutByAltI()
    {
        QVERIFY(ShowActive(Form));
        TAboutDriver Driver([&](TFormAbout* Dialog) { Dialog->ButtonClose->click(); });
        QTest::keyClick(Form, Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(Driver.Opened.size(), std::size_t(1));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!Driver.WatchdogFired);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Driver.Opened[0]);
        QVERIFY(Form->isVisible());
    }

    // Focus on "&Schließen"; Escape leaves the dialog open; Alt+S closes it.
    void AboutKeys()
    {
        QVERIFY(ShowActive(Form));
        bool OpenAfterEscape = false, FocusOnClose = false;
        TAboutDriver Driver([&](TFormAbout* Dialog) {
            FocusOnClose = FocusArrives(Dialog->ButtonClose);
            QTest::keyClick(Dialog, Qt::Key_Escape);
            QTest::keyClick(Dialog->ButtonClose, Qt::Key_Escape);
            QTest::qWait(50);
            OpenAfterEscape = Dialog->isVisible();
            QTest::keyClick(Dialog, Qt::Key_S, Qt::AltModifier);
        });
        Form->ButtonInfo->click();
        QCOMPARE(Driver.Opened.size(), std::size_t(1));
        QVERIFY(Driver.Active);
        QVERIFY(!Driver.WatchdogFired);
        QVERIFY(FocusOnClose);
        QVERIFY(OpenAfterEscape);
        QVERIFY(Form->isVisible());
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFormMainAboutTest>(argc, argv);
}
#include "tst_FormMainAbout.moc"
