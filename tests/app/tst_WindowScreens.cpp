// The three windows on two screens of different density, 96 on the left and
// 144 on the right, as on a laptop beside an office monitor: each window moved
// to the other screen is drawn as one built there, and back again as it was;
// the same when the screen's density changes under it, to 144 and to 72. The
// moves and changes reach Qt as the platform reports them.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

#include "AppShell.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WertspiegelFrmMain.h"
#include "WertspiegelFrmProgress.h"
#include "WindowTestSupport.h"

namespace {

// What a look at the window shows: its outer size and cap, every visible
// control's place and font, and the picture drawn.
struct TLook {
    QSize Outer;
    QSize Maximum;
    QStringList Controls;
    QImage Picture;

    QString Difference(const TLook& Other) const
    {
        if (Outer != Other.Outer)
            return QStringLiteral("outer size %1x%2, not %3x%4")
                .arg(Outer.width()).arg(Outer.height()).arg(Other.Outer.width()).arg(Other.Outer.height());
        if (Maximum != Other.Maximum)
            return QStringLiteral("maximum %1x%2, not %3x%4")
                .arg(Maximum.width()).arg(Maximum.height()).arg(Other.Maximum.width()).arg(Other.Maximum.height());
        for (qsizetype I = 0; I < Controls.size() && I < Other.Controls.size(); ++I)
            if (Controls[I] != Other.Controls[I])
                return Controls[I] + QStringLiteral(", not ") + Other.Controls[I];
        if (Controls.size() != Other.Controls.size())
            return QStringLiteral("another number of controls");
        if (Picture != Other.Picture)
            return QStringLiteral("the same places and fonts, but another picture");
        return {};
    }
};

TLook LookAt(QWidget* Window)
{
    TLook Look;
    Look.Outer = OuterSize(Window);
    const QSize Max = Window->maximumSize();
    if (Max != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        const QRect O = OuterGeometry(Window), I = Window->geometry();
        Look.Maximum = Max.grownBy({I.left() - O.left(), I.top() - O.top(), O.right() - I.right(), O.bottom() - I.bottom()});
    }
    for (const QWidget* Control : Window->findChildren<QWidget*>()) {
        if (Control->isWindow() || !Control->isVisibleTo(Window))
            continue;
        const QRect R = Control->geometry();
        Look.Controls << QStringLiteral("%1 %2 at %3,%4 %5x%6 font %7 px")
                             .arg(QString::fromLatin1(Control->metaObject()->className()), Control->objectName())
                             .arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height())
                             .arg(Control->font().pixelSize());
    }
    Look.Picture = Window->grab().toImage();
    return Look;
}

QScreen* ScreenNamed(const QString& Name)
{
    for (QScreen* Screen : QGuiApplication::screens())
        if (Screen->name() == Name)
            return Screen;
    return nullptr;
}

// As Windows reports a window dragged to another monitor: moved there (to the
// same place on it), then told of its new screen.
void MoveToScreen(QWidget* Window, QScreen* Screen)
{
    const QScreen* From = Window->screen();
    Window->move(Window->pos() - From->geometry().topLeft() + Screen->geometry().topLeft());
    QWindowSystemInterface::handleWindowScreenChanged<QWindowSystemInterface::SynchronousDelivery>(
        Window->windowHandle(), Screen);
}

// As a change of the display scale in the system's settings.
void ReportDensity(QScreen* Screen, int Density)
{
    QWindowSystemInterface::handleScreenLogicalDotsPerInchChange(Screen, Density, Density);
    QWindowSystemInterface::flushWindowSystemEvents();
}

} // namespace

class TWindowScreensTest : public QObject {
    Q_OBJECT

    QScreen* Left = nullptr;
    QScreen* Right = nullptr;
    std::unique_ptr<QWidget> Owner; // the progress window's

    // The window as a person sees it, once Qt has settled what it was told.
    TLook Settled(QWidget* Window)
    {
        MakeActive(Window);
        [[maybe_unused]] const bool Active = QTest::qWaitForWindowActive(Window);
        QTest::qWait(50);
        return LookAt(Window);
    }

    // One of the three windows, of the kind a test row names.
    QWidget* Make(const QString& Kind)
    {
        if (!Owner) {
            Owner = std::make_unique<QWidget>();
            Owner->setGeometry(300, 200, 400, 300);
        }
        if (Kind == QLatin1String("main"))
            return new TFormMain;
        if (Kind == QLatin1String("about"))
            return new TFormAbout(Owner.get());
        return new TFormProgress(Owner.get(), QStringLiteral("/tmp/Programm mit einem langen Namen.exe"));
    }

    void AddKindsOfWindow()
    {
        QTest::addColumn<QString>("Kind");
        QTest::newRow("main window") << QStringLiteral("main");
        QTest::newRow("About dialog") << QStringLiteral("about");
        QTest::newRow("progress window") << QStringLiteral("progress");
    }

    // Waits until the window looks as Expected; the difference where it does not.
    QString BecomesLike(QWidget* Window, const TLook& Expected)
    {
        QString Difference;
        for (int Tries = 0; Tries < 40; ++Tries) {
            Difference = Settled(Window).Difference(Expected);
            if (Difference.isEmpty())
                break;
        }
        return Difference;
    }

private slots:
    void initTestCase()
    {
        SetUpApplication();
        Left = ScreenNamed(QStringLiteral("Links"));
        Right = ScreenNamed(QStringLiteral("Rechts"));
        QVERIFY(Left && Right);
        QCOMPARE(QGuiApplication::primaryScreen(), Left);
        QCOMPARE(ScreenDensity::ScreenPixelsPerInch(Left), 96);
        QCOMPARE(ScreenDensity::ScreenPixelsPerInch(Right), 144);
    }

    void cleanup()
    {
        ReportDensity(Left, 96);
        Owner.reset();
        VerifyNothingLeft();
    }

    void FollowsTheScreensDensity_data() { AddKindsOfWindow(); }

    void FollowsTheScreensDensity()
    {
        QFETCH(QString, Kind);
        std::unique_ptr<QWidget> Window(Make(Kind));
        QVERIFY(ShowActive(Window.get()));
        const TLook At96 = Settled(Window.get());

        MoveToScreen(Window.get(), Right);
        QTRY_COMPARE(ScreenDensity::WindowPixelsPerInch(Window.get()), 144);
        const TLook At144 = Settled(Window.get());
        QVERIFY2(!At144.Difference(At96).isEmpty(), "the window did not change on the denser screen");
        if (Kind == QLatin1String("main")) {
            QCOMPARE(At144.Outer, QSize(844, 786));
            QCOMPARE(At144.Maximum, QSize(894, 836));
            QCOMPARE(Window->font().pixelSize(), 20);
        }

        // Back on the first screen, exactly as it was: nothing builds on the scaling before.
        MoveToScreen(Window.get(), Left);
        QString Difference = BecomesLike(Window.get(), At96);
        QVERIFY2(Difference.isEmpty(), qPrintable(QStringLiteral("back at 96: ") + Difference));

        // The scale of its screen set to 150 % while it is open.
        ReportDensity(Left, 144);
        Difference = BecomesLike(Window.get(), At144);
        QVERIFY2(Difference.isEmpty(), qPrintable(QStringLiteral("screen set to 144: ") + Difference));

        // A window built on that screen now looks the same as the one that followed.
        {
            std::unique_ptr<QWidget> Fresh(Make(Kind));
            QVERIFY(ShowActive(Fresh.get()));
            Difference = Settled(Fresh.get()).Difference(At144);
            QVERIFY2(Difference.isEmpty(), qPrintable(QStringLiteral("built at 144: ") + Difference));
        }

        ReportDensity(Left, 96);
        Difference = BecomesLike(Window.get(), At96);
        QVERIFY2(Difference.isEmpty(), qPrintable(QStringLiteral("screen set back to 96: ") + Difference));
    }

    // Below the layouts' density the About picture is scaled down to fit its
    // band; back at 96 it is the picture at its own size again, not the smaller
    // one enlarged, and every window is as it was.
    void ComesBackFromBelowTheLayoutDensity_data() { AddKindsOfWindow(); }

    void ComesBackFromBelowTheLayoutDensity()
    {
        QFETCH(QString, Kind);
        std::unique_ptr<QWidget> Window(Make(Kind));
        QVERIFY(ShowActive(Window.get()));
        const TLook At96 = Settled(Window.get());

        ReportDensity(Left, 72);
        QTRY_COMPARE(ScreenDensity::WindowPixelsPerInch(Window.get()), 72);
        TLook At72;
        {
            std::unique_ptr<QWidget> Fresh(Make(Kind));
            QVERIFY(ShowActive(Fresh.get()));
            At72 = Settled(Fresh.get());
        }
        QVERIFY2(!At72.Difference(At96).isEmpty(), "a window built at 72 looks as one built at 96");
        QString Difference = BecomesLike(Window.get(), At72);
        QVERIFY2(Difference.isEmpty(), qPrintable(QStringLiteral("screen set to 72: ") + Difference));

        ReportDensity(Left, 96);
        Difference = BecomesLike(Window.get(), At96);
        QVERIFY2(Difference.isEmpty(), qPrintable(QStringLiteral("screen set back to 96: ") + Difference));
    }

    // A size the user chose goes with the density it was chosen at; the cap
    // holds on every screen.
    void MainWindowTakesTheSizeOfTheNewDensity()
    {
        TFormMain Form;
        QVERIFY(ShowActive(&Form));
        Form.resize(700, 700);
        QCOMPARE(Form.size(), QSize(700, 700));

        MoveToScreen(&Form, Right);
        QTRY_COMPARE(OuterSize(&Form), QSize(844, 786));
        Form.resize(3000, 3000);
        QTRY_COMPARE(OuterSize(&Form), QSize(894, 836));

        MoveToScreen(&Form, Left);
        QTRY_COMPARE(OuterSize(&Form), TFormMain::DesignOuterSize);
        Form.resize(3000, 3000);
        QTRY_COMPARE(Form.size(), QSize(3000, 3000));
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TWindowScreensTest>(argc, argv);
}
#include "tst_WindowScreens.moc"
