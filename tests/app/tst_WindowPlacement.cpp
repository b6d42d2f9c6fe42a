// Both windows on a 1024 x 768 screen of the density that QT_FONT_DPI gives
// the offscreen platform (CTest runs this at 96, 144 and 192): a window whose
// laid-out place would put part of it off the screen moves just enough to lie
// on it, one larger than the screen is made as large as the screen, and one
// that fits stays where it is laid out.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "AppShell.h"
#include "WindowTestSupport.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"

namespace {

// Where the window should end up, given its laid-out outer rectangle.
QRect Fitted(QRect LaidOut, const QRect& Area)
{
    if (Area.contains(LaidOut))
        return LaidOut;
    LaidOut.setSize(LaidOut.size().boundedTo(Area.size()));
    LaidOut.moveLeft(std::clamp(LaidOut.left(), Area.left(), Area.right() + 1 - LaidOut.width()));
    LaidOut.moveTop(std::clamp(LaidOut.top(), Area.top(), Area.bottom() + 1 - LaidOut.height()));
    return LaidOut;
}

} // namespace

class TWindowPlacementTest : public QObject {
    Q_OBJECT

    int Density = 0;
    QRect Area;

private slots:
    void initTestCase()
    {
        SetUpApplication();
        Density = ScreenDensity::ScreenPixelsPerInch();
        Area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(Area, QRect(0, 0, 1024, 768));
    }

    void cleanup()
    {
        VerifyNothingLeft();
    }

    void MainWindowOnTheScreen()
    {
        TFormMain Form;
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
        const QSize Outer(563 * Density / 96, 524 * Density / 96);
        const QRect Want = Fitted(QRect(TFormMain::DesignPosition, Outer), Area);
        QTRY_COMPARE(OuterGeometry(&Form), Want);
        if (Density == 192)
            QCOMPARE(Want, Area);
        if (Density == 96)
            QCOMPARE(Want, QRect(311, 218, 563, 524));

        // Once the user has moved it, the window stays where it was put.
        Form.move(20, 30);
        QTRY_COMPARE(OuterGeometry(&Form).topLeft(), QPoint(20, 30));
        QTest::qWait(50);
        QCOMPARE(OuterGeometry(&Form).topLeft(), QPoint(20, 30));
    }

    void AboutDialogOnTheScreen()
    {
        // Its outer size, from a dialog shown on its own (smaller than the
        // screen at every density here), then opened as the main window opens it.
        QSize Outer;
        {
            TFormAbout Alone(nullptr);
            Alone.show();
            QVERIFY(QTest::qWaitForWindowExposed(&Alone));
            QCOMPARE(Alone.width(), ScreenDensity::MulDiv(256, Density, 96));
            Outer = OuterSize(&Alone);
        }
        const QRect Want = Fitted(QRect(QPoint(429, 335), Outer), Area);
        QRect Seen;
        TFormMain Form;
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
        QTimer::singleShot(0, this, [&] {
            auto* Dialog = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
            if (!Dialog)
                return;
            (void)QTest::qWaitFor([&] { return OuterGeometry(Dialog) == Want; }, 2000);
            Seen = OuterGeometry(Dialog);
            Dialog->close();
        });
        Form.ButtonInfo->click();
        QCOMPARE(Seen, Want);
        if (Density == 96)
            QCOMPARE(Want.topLeft(), QPoint(429, 335));
        else
            QVERIFY(Area.contains(Want));
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TWindowPlacementTest>(argc, argv);
}
#include "tst_WindowPlacement.moc"
