// Both windows on a 1024 x 768 screen of the density that QT_FONT_DPI gives
// the offscreen platform (CTest runs this at 96, 144 and 192): a window whose
// laid-out place would put part of it off the screen moves just enough to lie
// on it, one larger than the screen is made as large as the screen, and one
// that fits stays where it is laid out.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <map>

#include "AppShell.h"
#include "WindowTestSupport.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"

namespace {

// The outer rectangles at each density. The main window's laid-out outer size
// 563 x 524 grows with the density, the About dialog's is that of its own
// showing; both are laid out at 311, 218 and 429, 335. At 144 the main window
// (844 x 786) is made as high as the screen and moves left until its right
// edge is the screen's; at 192 (1126 x 1048) it fills the screen. The About
// dialog fits until 192, where it moves up until its bottom edge is the screen's.
struct TExpected {
    QRect Main;
    QRect About;
};

const std::map<int, TExpected> Table{
    {96, {{311, 218, 563, 524}, {429, 335, 260, 250}}},
    {144, {{180, 0, 844, 768}, {429, 335, 388, 373}}},
    {192, {{0, 0, 1024, 768}, {429, 272, 516, 496}}},
};

} // namespace

class TWindowPlacementTest : public QObject {
    Q_OBJECT

    int Density = 0;
    TExpected Expected;

private slots:
    void initTestCase()
    {
        SetUpApplication();
        Density = ScreenDensity::ScreenPixelsPerInch();
        QVERIFY2(Table.count(Density), "run at 96, 144 or 192 pixels per inch");
        Expected = Table.at(Density);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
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
        QTRY_COMPARE(OuterGeometry(&Form), Expected.Main);

        // Once the user has moved it, the window stays where it was put.
        Form.move(20, 30);
        QTRY_COMPARE(OuterGeometry(&Form).topLeft(), QPoint(20, 30));
        QTest::qWait(50);
        QCOMPARE(OuterGeometry(&Form).topLeft(), QPoint(20, 30));
    }

    void AboutDialogOnTheScreen()
    {
        // A dialog shown on its own has the size it keeps when the main
        // window opens it.
        {
            TFormAbout Alone(nullptr);
            Alone.show();
            QVERIFY(QTest::qWaitForWindowExposed(&Alone));
            QCOMPARE(Alone.width(), ScreenDensity::MulDiv(256, Density, 96));
            QCOMPARE(OuterSize(&Alone), Expected.About.size());
        }
        const QRect Want = Expected.About;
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
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TWindowPlacementTest>(argc, argv);
}
#include "tst_WindowPlacement.moc"
