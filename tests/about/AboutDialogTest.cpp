#include "AppShell.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmAbout.h"
#include "WindowTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <ostream>

namespace {

struct ModalRun {
    int result = -1;
    bool stepRan = false;
    bool watchdogFired = false;
};

// Shows `dialog` with exec() and runs `step` on it from inside the modal loop,
// once it is the active modal window. A watchdog ends a dialog that does not
// close, so such a fault fails the test instead of hanging it.
ModalRun execWith(QDialog& dialog, const std::function<void(QDialog&)>& step)
{
    ModalRun run;
    QTimer::singleShot(0, &dialog, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_EQ(modal, &dialog);
        if (modal != &dialog)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        run.stepRan = true;
        step(dialog);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&] {
        run.watchdogFired = true;
        dialog.done(QDialog::Accepted);
    });
    watchdog.start(5000);
    run.result = dialog.exec();
    return run;
}

// How many of the places (lefts x tops) in drawn show picture pixel for pixel.
int placesShowing(const QImage& drawn, const QImage& picture, std::initializer_list<int> lefts,
                  std::initializer_list<int> tops)
{
    int places = 0;
    for (const int left : lefts)
        for (const int top : tops) {
            bool same = true;
            for (int y = 0; y < picture.height() && same; ++y)
                for (int x = 0; x < picture.width() && same; ++x)
                    same = drawn.pixel(left + x, top + y) == picture.pixel(x, y);
            places += same;
        }
    return places;
}

class AboutDialog : public ::testing::Test {
protected:
    void TearDown() override
    {
        const QStringList left = TopLevelsLeft();
        EXPECT_TRUE(left.isEmpty()) << "left: " << left.join(u", ").toStdString();
    }
};

TEST_F(AboutDialog, OpensAtItsScreenPositionWithAFixedInnerSize)
{
    // Owners at different places, and none: the dialog opens at 429, 335.
    for (const QPoint ownerAt : {QPoint(0, 0), QPoint(600, 40), QPoint(311, 218)}) {
        QWidget owner;
        owner.setGeometry(QRect(ownerAt, QSize(563, 524)));
        owner.show();
        TFormAbout dialog(&owner, 96);
        QRect frame, inner;
        QSize minimum, maximum;
        const ModalRun run = execWith(dialog, [&](QDialog& d) {
            frame = d.frameGeometry();
            inner = d.geometry();
            minimum = d.minimumSize();
            maximum = d.maximumSize();
            d.close();
        });
        EXPECT_TRUE(run.stepRan);
        EXPECT_EQ(frame.topLeft(), QPoint(429, 335)) << "owner at " << ownerAt.x() << "," << ownerAt.y();
        EXPECT_EQ(inner.size(), QSize(256, 246));
        EXPECT_EQ(minimum, QSize(256, 246));
        EXPECT_EQ(maximum, QSize(256, 246));
    }
    TFormAbout alone(nullptr, 96);
    EXPECT_EQ(alone.pos(), QPoint(429, 335));
}

TEST_F(AboutDialog, HasATitleBarWithOnlyACloseBoxAndNoIcon)
{
    QPixmap appIconPixmap(16, 16);
    appIconPixmap.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(appIconPixmap));
    TFormAbout dialog(nullptr, 96);
    QApplication::setWindowIcon(QIcon());

    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Info über..."));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

    // The application's icon is not inherited; the dialog's own is blank.
    const QImage icon = dialog.windowIcon().pixmap(16, 16).toImage();
    ASSERT_FALSE(icon.isNull());
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << "," << y;
}

TEST_F(AboutDialog, ShowsItsTextsAsLaidOut)
{
    TFormAbout dialog(nullptr, 96);
    struct Row {
        QWidget* control;
        QPoint at;
        const char* family;
        int pixels;
        bool bold;
        const char* text;
    };
    const Row rows[] = {
        {dialog.Label1, {8, 128}, "MS Sans Serif", 13, false, ""},
        {dialog.Label2, {24, 158}, "Verdana", 15, false, "Version 1.0 vom 13.07.2005"},
        {dialog.Label3, {32, 180}, "Verdana", 11, false, "www.zulassungskammer.example"},
        {dialog.Label4, {56, 128}, "Verdana", 19, true, "Wertspiegel"},
        {dialog.ButtonClose, {88, 208}, "Verdana", 11, false, "&Schließen"},
        {dialog.Panel1, {0, 0}, "MS Sans Serif", 11, false, "Panel1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control->objectName().toStdString());
        EXPECT_EQ(r.control->pos(), r.at);
        EXPECT_EQ(r.control->font().family(), r.family);
        EXPECT_EQ(r.control->font().pixelSize(), r.pixels);
        EXPECT_EQ(r.control->font().bold(), r.bold);
        const QString text = qobject_cast<QLabel*>(r.control)
                                 ? qobject_cast<QLabel*>(r.control)->text()
                                 : qobject_cast<QPushButton*>(r.control)->text();
        EXPECT_EQ(text, QString::fromUtf8(r.text));
    }
    EXPECT_EQ(dialog.ButtonClose->size(), QSize(75, 25));
    EXPECT_EQ(dialog.Panel1->geometry(), QRect(0, 0, 256, 121));
    EXPECT_EQ(dialog.Image1->geometry(), QRect(0, 0, 256, 121));
    EXPECT_EQ(dialog.Image1->parentWidget(), dialog.Panel1);
    EXPECT_EQ(dialog.font().family(), "MS Sans Serif");
    EXPECT_EQ(dialog.font().pixelSize(), 11);

    // The address is plain text: no link, nothing to select or click.
    EXPECT_EQ(dialog.Label3->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.Label3->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(dialog.Label3->openExternalLinks());
    EXPECT_TRUE(dialog.Label3->text().endsWith(".example"));

    EXPECT_FALSE(dialog.ButtonClose->isDefault());
    EXPECT_EQ(dialog.Panel1->focusPolicy(), Qt::NoFocus);
}

// A screen reader reads out only the longer labels as the dialog opens; the
// dialog's description holds all it says, each label once.
TEST_F(AboutDialog, TellsAScreenReaderItsNameVersionAndAddress)
{
    TFormAbout dialog(nullptr, 96);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dialog);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Info über..."));
    EXPECT_EQ(accessible->text(QAccessible::Description),
              "Wertspiegel. Version 1.0 vom 13.07.2005. www.zulassungskammer.example.");
    for (QLabel* label : {dialog.Label2, dialog.Label3, dialog.Label4}) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(QAccessible::Name), label->text());
    }
}

TEST_F(AboutDialog, ShowsThePictureCentredOnAWhiteBand)
{
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("gif"));
    QImageReader reader(":/about/About.gif");
    EXPECT_EQ(reader.format(), "gif");
    const QImage picture = reader.read();
    ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(picture.size(), QSize(171, 100));
    EXPECT_FALSE(picture.hasAlphaChannel());

    TFormAbout dialog(nullptr, 96);
    const QPixmap shown = dialog.Image1->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(171, 100));
    EXPECT_FALSE(dialog.Image1->hasScaledContents());

    // Drawn: the panel white, the picture unscaled in its middle, covering
    // the panel's caption.
    const QImage drawn = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(255, 0), QPoint(0, 120), QPoint(255, 120)})
        EXPECT_EQ(drawn.pixel(corner), qRgb(255, 255, 255));
    EXPECT_NE(drawn.pixel(128, 123), qRgb(255, 255, 255));  // the dialog's face below the band
    // 85 and 21 spare pixels do not halve evenly: either middle will do.
    EXPECT_EQ(placesShowing(drawn, picture.convertToFormat(QImage::Format_RGB32), {42, 43}, {10, 11}), 1);
}

// How the dialog is closed (or not) from the keyboard and the title bar.
struct CloseCase {
    const char* name;
    std::function<void(TFormAbout&)> act;
    bool closes;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class AboutDialogClosing : public AboutDialog, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutDialogClosing, ClosesOnlyThroughItsButtonAndTheCloseBox)
{
    TFormAbout dialog(nullptr, 96);
    QWidget* focusAtOpening = nullptr;
    bool openAfterAct = false;
    const ModalRun run = execWith(dialog, [&](QDialog&) {
        focusAtOpening = QApplication::focusWidget();
        GetParam().act(dialog);
        // A mnemonic clicks with a short animation; give it time to finish.
        (void)QTest::qWaitFor([&] { return !dialog.isVisible(); }, 400);
        openAfterAct = dialog.isVisible();
        if (openAfterAct)
            dialog.done(QDialog::Accepted);
    });
    ASSERT_TRUE(run.stepRan);
    EXPECT_FALSE(run.watchdogFired);
    EXPECT_EQ(focusAtOpening, dialog.ButtonClose);
    EXPECT_EQ(openAfterAct, !GetParam().closes);
    if (GetParam().closes) {
        EXPECT_EQ(run.result, QDialog::Rejected);
    }
    EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AboutDialogClosing,
    ::testing::Values(
        CloseCase{"Escape", [](TFormAbout& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        CloseCase{"EscapeOnButton",
                  [](TFormAbout& d) { QTest::keyClick(d.ButtonClose, Qt::Key_Escape); }, false},
        CloseCase{"AltS", [](TFormAbout& d) { QTest::keyClick(&d, Qt::Key_S, Qt::AltModifier); }, true},
        CloseCase{"Return", [](TFormAbout& d) { QTest::keyClick(d.ButtonClose, Qt::Key_Return); }, true},
        CloseCase{"Enter", [](TFormAbout& d) { QTest::keyClick(d.ButtonClose, Qt::Key_Enter); }, true},
        CloseCase{"Space", [](TFormAbout& d) { QTest::keyClick(d.ButtonClose, Qt::Key_Space); }, true},
        CloseCase{"Click", [](TFormAbout& d) { QTest::mouseClick(d.ButtonClose, Qt::LeftButton); }, true},
        // The close box and the system menu's close command send a close event.
        CloseCase{"CloseBox", [](TFormAbout& d) { d.close(); }, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The dialog built as on screens of other densities.
class AboutDialogAtDensity : public AboutDialog, public ::testing::WithParamInterface<int> {
protected:
    static int scaled(int value, int numerator, int denominator)
    {
        return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
    }
};

TEST_P(AboutDialogAtDensity, ScalesFontsControlsAndInnerSizeTogether)
{
    const int density = GetParam();
    TFormAbout dialog(nullptr, density);

    const int dialogFont = scaled(11, density, 96);
    EXPECT_EQ(dialog.font().pixelSize(), dialogFont);
    // Controls and the inner size grow by the density ratio, as the fonts do.
    const int h = density;
    EXPECT_EQ(dialog.size(), QSize(scaled(256, h, 96), scaled(246, h, 96)));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    struct Control {
        QWidget* widget;
        QRect laidOut;
        int fontPixels;  // 0: the dialog's font
    };
    const Control controls[] = {
        {dialog.Label1, {8, 128, 3, 16}, 13},   {dialog.Label2, {24, 158, 219, 18}, 15},
        {dialog.Label3, {32, 180, 195, 13}, 11}, {dialog.Label4, {56, 128, 140, 23}, 19},
        {dialog.ButtonClose, {88, 208, 75, 25}, 11}, {dialog.Panel1, {0, 0, 256, 121}, 0},
    };
    const QRect inner = dialog.rect();
    for (const Control& c : controls) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        const QRect at = c.widget->geometry();
        EXPECT_EQ(at.topLeft(), QPoint(scaled(c.laidOut.x(), h, 96), scaled(c.laidOut.y(), h, 96)));
        EXPECT_EQ(c.widget->font().pixelSize(), c.fontPixels ? scaled(c.fontPixels, h, 96) : dialogFont);
        EXPECT_TRUE(inner.contains(at)) << "at " << at.x() << "," << at.y() << " " << at.width()
                                        << "x" << at.height();
        if (auto* label = qobject_cast<QLabel*>(c.widget); label && label != dialog.Panel1) {
            // Labels take the size of their text, so nothing is cut off.
            EXPECT_EQ(at.size(), label->sizeHint());
        } else {
            EXPECT_EQ(at.right() + 1, scaled(c.laidOut.x() + c.laidOut.width(), h, 96));
            EXPECT_EQ(at.bottom() + 1, scaled(c.laidOut.y() + c.laidOut.height(), h, 96));
        }
    }
    EXPECT_EQ(dialog.Panel1->width(), dialog.width());
    EXPECT_EQ(dialog.Image1->geometry(), dialog.Panel1->rect());
    // The picture keeps its own size wherever the band holds it, and is
    // scaled down to show whole, in its proportions, where it does not (72).
    const QSize picture = dialog.Image1->pixmap().size();
    if (dialog.Panel1->height() >= 100 && dialog.Panel1->width() >= 171) {
        EXPECT_EQ(picture, QSize(171, 100));
    } else {
        EXPECT_EQ(picture, QSize(171, 100).scaled(dialog.Panel1->size(), Qt::KeepAspectRatio));
    }
    // The caption fits the scaled button.
    EXPECT_LT(dialog.ButtonClose->fontMetrics().horizontalAdvance(dialog.ButtonClose->text().remove('&')),
              dialog.ButtonClose->width() - 4);
}

INSTANTIATE_TEST_SUITE_P(Densities, AboutDialogAtDensity, ::testing::Values(72, 96, 120, 144, 168, 192),
                         [](const auto& p) { return std::to_string(p.param) + "dpi"; });

TEST_F(AboutDialog, GrowsWithTheDensity)
{
    QSize previous;
    for (const int density : {72, 96, 120, 144, 168, 192}) {
        TFormAbout dialog(nullptr, density);
        if (previous.isValid()) {
            EXPECT_GT(dialog.width(), previous.width()) << density;
            EXPECT_GT(dialog.height(), previous.height()) << density;
        }
        previous = dialog.size();
    }
}

// Runs on whatever screen the test is given (96 dpi, and 144 dpi through
// QT_FONT_DPI): the dialog is built for the screen's density, and Qt adds no
// scaling of its own.
class AboutOnThisScreen : public AboutDialog {};

TEST_F(AboutOnThisScreen, IsBuiltForTheScreenDensityAndScaledOnce)
{
    const int expected = qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
    EXPECT_EQ(ScreenDensity::ScreenPixelsPerInch(), expected);

    TFormAbout fromScreen(nullptr);
    TFormAbout injected(nullptr, expected);
    EXPECT_EQ(fromScreen.size(), injected.size());
    EXPECT_EQ(fromScreen.font().pixelSize(), injected.font().pixelSize());
    EXPECT_EQ(fromScreen.ButtonClose->geometry(), injected.ButtonClose->geometry());
    EXPECT_EQ(ScreenDensity::WindowPixelsPerInch(&fromScreen), expected);

    const ModalRun run = execWith(fromScreen, [](QDialog& d) {
        EXPECT_EQ(d.devicePixelRatioF(), 1.0);
        d.close();
    });
    EXPECT_TRUE(run.stepRan);
}

// Where a logical pixel is two device pixels (Wayland at scale 2; here
// QT_SCALE_FACTOR=2 on the offscreen platform), the picture and the window
// icon come from their renditions at twice the size, not from the 1x pixels
// enlarged.
class AboutAtTwoDevicePixels : public AboutDialog {};

TEST_F(AboutAtTwoDevicePixels, DrawsThePictureAndTheIconFromTheirSharpRenditions)
{
    if (qApp->devicePixelRatio() < 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
    const QImage sharp = QImage(":/about/About@2x.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sharp.size(), QSize(342, 200));

    TFormAbout dialog(nullptr, 96);
    EXPECT_EQ(dialog.Image1->pixmap().deviceIndependentSize(), QSizeF(171, 100));
    const QImage drawn = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), dialog.size() * 2);
    EXPECT_EQ(placesShowing(drawn, sharp, {84, 86}, {20, 22}), 1);

    // The title bar's icon at 32 logical pixels: the 64 x 64 drawing.
    InitApplication(*qApp);
    const QImage icon = qApp->windowIcon().pixmap(QSize(32, 32), 2.0).toImage();
    const QImage icon2x = QImage(":/wertspiegel/Wertspiegel@2x.png");
    ASSERT_EQ(icon2x.size(), QSize(64, 64));
    EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32), icon2x.convertToFormat(QImage::Format_ARGB32));
}

// The platform tells the dialog that it is now on a screen of the same density
// with two device pixels to each logical one, as Wayland does when a window
// goes to an output at scale 2 beside one at scale 1, and back again: there the
// picture is drawn from its rendition at twice the size, at the same logical
// size and place, and from the plain one once it is back. The two screens
// (screens-ratio-1-2.json) lie at one place, so that the dialog keeps its
// laid-out place on either: it gives that place up only to its user's drag.
class AboutBetweenDevicePixelRatios : public AboutDialog {
protected:
    static void reportScreen(QWidget& window, QScreen* screen)
    {
        QWindowSystemInterface::handleWindowScreenChanged<QWindowSystemInterface::SynchronousDelivery>(
            window.windowHandle(), screen);
    }

    static QScreen* screenOfRatio(qreal ratio)
    {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->devicePixelRatio() == ratio && ScreenDensity::ScreenPixelsPerInch(screen) == 96)
                return screen;
        return nullptr;
    }
};

TEST_F(AboutBetweenDevicePixelRatios, DrawsThePictureForTheRatioOfItsScreen)
{
    QScreen* const plain = screenOfRatio(1);
    QScreen* const sharp = screenOfRatio(2);
    if (!plain || !sharp || QGuiApplication::primaryScreen() != plain)
        GTEST_SKIP() << "needs a primary screen of ratio 1 and a second of ratio 2, both of 96 dpi";
    const QImage sharpPicture = QImage(":/about/About@2x.png").convertToFormat(QImage::Format_RGB32);

    TFormAbout dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QSize laidOut = dialog.size();
    const QImage plainDrawn = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(plainDrawn.size(), laidOut);

    reportScreen(dialog, sharp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.devicePixelRatioF() == 2; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Image1->pixmap().devicePixelRatio() == 2; }, 2000))
        << "the picture was not drawn again for the sharper screen";
    EXPECT_EQ(dialog.size(), laidOut);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(429, 335));
    EXPECT_EQ(dialog.Image1->pixmap().deviceIndependentSize(), QSizeF(171, 100));
    const QImage sharpDrawn = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sharpDrawn.size(), laidOut * 2);
    EXPECT_EQ(placesShowing(sharpDrawn, sharpPicture, {84, 86}, {20, 22}), 1);

    reportScreen(dialog, plain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.devicePixelRatioF() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Image1->pixmap().devicePixelRatio() == 1; }, 2000))
        << "the picture stayed the sharp one on the plain screen";
    EXPECT_EQ(dialog.grab().toImage().convertToFormat(QImage::Format_RGB32), plainDrawn);
    dialog.close();
}

}  // namespace
