// The main window on a 1600 x 1200 screen of the density that QT_FONT_DPI
// gives the offscreen platform (CTest runs this at 72, 96, 120, 144, 168 and
// 192): the outer size and its cap after the first showing, no minimum, later
// showings, and the controls scaled with the font while the window is built.
// Whether the texts fit their controls is tst_FormMainTextFit's.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "AppShell.h"
#include "WindowTestSupport.h"
#include "ScreenDensity.h"
#include "WertspiegelFrmMain.h"

namespace {

struct TExpected {
    QSize Outer;
    QSize Maximum; // empty: no limit
    QPoint Place;  // the frame's top-left corner
};

// Outer size 563 x 524 times density / 96, truncated; the cap 50 pixels beyond.
// At 192 the laid-out place 311, 218 would run off the screen's bottom edge by
// 66 pixels; the window moves up just that far.
const std::map<int, TExpected> Table{
    {72, {{422, 393}, {472, 443}, {311, 218}}},
    {96, {{563, 524}, {}, {311, 218}}},
    {120, {{703, 655}, {753, 705}, {311, 218}}},
    {144, {{844, 786}, {894, 836}, {311, 218}}},
    {168, {{985, 917}, {1035, 967}, {311, 218}}},
    {192, {{1126, 1048}, {1176, 1098}, {311, 152}}},
};

QMargins Frame(const QWidget* Window)
{
    const QRect Outer = Window->frameGeometry(), Inner = Window->geometry();
    return {Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
            Outer.bottom() - Inner.bottom()};
}

// The layout's controls, relative to their parents, at 72, 96, 120, 144, 168
// and 192 pixels per inch (96: as laid out). Each edge is scaled and rounded on
// its own, so that controls that touch or fill their parent still do: at 120
// Memo1 is 167 high, not 134 x 120 / 96 = 168, since its edges 219 and 353
// land on 274 and 441.
constexpr int Densities[] = {72, 96, 120, 144, 168, 192};

struct TControl {
    const char* Name;
    int FontPixels; // 0: the window's font
    QRect At[std::size(Densities)];
};

const TControl Controls[] = {
    {"GroupBox1", 0,
     {{6, 6, 403, 319}, {8, 8, 537, 425}, {10, 10, 671, 531},
      {12, 12, 806, 638}, {14, 14, 940, 744}, {16, 16, 1074, 850}}},
    {"LabelStep1", 13,
     {{6, 18, 343, 12}, {8, 24, 457, 16}, {10, 30, 571, 20},
      {12, 36, 686, 24}, {14, 42, 800, 28}, {16, 48, 914, 32}}},
    {"LabelStep2", 13,
     {{6, 82, 254, 12}, {8, 109, 339, 16}, {10, 136, 424, 20},
      {12, 164, 509, 24}, {14, 191, 593, 28}, {16, 218, 678, 32}}},
    {"Label2", 12,
     {{79, 104, 40, 12}, {105, 139, 53, 15}, {131, 174, 67, 19},
      {158, 209, 79, 22}, {184, 243, 93, 27}, {210, 278, 106, 30}}},
    {"LabelStep3", 13,
     {{6, 146, 252, 12}, {8, 195, 336, 16}, {10, 244, 420, 20},
      {12, 293, 504, 24}, {14, 341, 588, 28}, {16, 390, 672, 32}}},
    {"Label1", 12,
     {{6, 270, 169, 11}, {8, 360, 225, 15}, {10, 450, 281, 19},
      {12, 540, 338, 23}, {14, 630, 394, 26}, {16, 720, 450, 30}}},
    {"ButtonHash", 0,
     {{8, 101, 56, 19}, {10, 135, 75, 25}, {13, 169, 93, 31},
      {15, 203, 113, 37}, {18, 236, 131, 44}, {20, 270, 150, 50}}},
    {"StaticTextEXE", 0,
     {{68, 38, 324, 15}, {90, 50, 433, 20}, {113, 63, 541, 25},
      {135, 75, 650, 30}, {158, 88, 757, 35}, {180, 100, 866, 40}}},
    {"Edit1", 0,
     {{126, 101, 265, 18}, {168, 135, 353, 24}, {210, 169, 441, 30},
      {252, 203, 530, 36}, {294, 236, 618, 42}, {336, 270, 706, 48}}},
    {"Memo1", 12,
     {{6, 164, 385, 101}, {8, 219, 513, 134}, {10, 274, 641, 167},
      {12, 329, 770, 201}, {14, 383, 898, 235}, {16, 438, 1026, 268}}},
    {"ButtonOpenEXE", 0,
     {{6, 36, 56, 19}, {8, 48, 75, 25}, {10, 60, 94, 31},
      {12, 72, 113, 38}, {14, 84, 131, 44}, {16, 96, 150, 50}}},
    {"EditWebHash", 0,
     {{6, 282, 325, 18}, {8, 376, 433, 24}, {10, 470, 541, 30},
      {12, 564, 650, 36}, {14, 658, 758, 42}, {16, 752, 866, 48}}},
    {"ButtonVergleich", 0,
     {{336, 282, 56, 19}, {448, 376, 75, 25}, {560, 470, 94, 31},
      {672, 564, 113, 38}, {784, 658, 131, 44}, {896, 752, 150, 50}}},
    {"ButtonClose", 0,
     {{120, 336, 56, 19}, {160, 448, 75, 25}, {200, 560, 94, 31},
      {240, 672, 113, 38}, {280, 784, 131, 44}, {320, 896, 150, 50}}},
    {"ButtonInfo", 0,
     {{222, 336, 56, 19}, {296, 448, 75, 25}, {370, 560, 94, 31},
      {444, 672, 113, 38}, {518, 784, 131, 44}, {592, 896, 150, 50}}},
};

} // namespace

class TFormMainDensityTest : public TMainWindowTest {
    Q_OBJECT

    int Density = 0;
    TExpected Expected;

    void Show()
    {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        QTRY_COMPARE(OuterSize(Form), Expected.Outer);
    }

    // The cap as an outer size; empty when there is none.
    QSize OuterMaximum() const
    {
        const QSize Max = Form->maximumSize();
        if (Max == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            return {};
        const QMargins M = Frame(Form);
        return Max.grownBy(M);
    }

    // Fonts grow as the window does: by density / 96.
    int Scaled(int Value) const
    {
        return ScreenDensity::MulDiv(Value, Density, ScreenDensity::LayoutDensity);
    }

    // The control's rectangle in the table at this run's density.
    QRect Geometry(const TControl& C) const
    {
        const auto* Column = std::find(std::begin(Densities), std::end(Densities), Density);
        return C.At[Column - std::begin(Densities)];
    }

    void SetUpCase() override
    {
        const int Injected = qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
        Density = ScreenDensity::ScreenPixelsPerInch();
        QCOMPARE(Density, Injected);
        QVERIFY2(Table.count(Density), "run at 72, 96, 120, 144, 168 or 192 pixels per inch");
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1600, 1200));
        Expected = Table.at(Density);
    }

private slots:
    void ToolkitDoesNotScaleAgain()
    {
        Show();
        QCOMPARE(Form->devicePixelRatioF(), 1.0);
        QCOMPARE(Form->logicalDpiY(), Density);
    }

    // Before the first showing the window keeps the stored outer size.
    void StoredSizeUntilShown()
    {
        QCOMPARE(Form->size(), TFormMain::DesignOuterSize);
        QCOMPARE(Form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    void OpensAtSizeForDensity()
    {
        Show();
        QCOMPARE(OuterSize(Form), Expected.Outer);
        QCOMPARE(OuterMaximum(), Expected.Maximum);
        QCOMPARE(Form->minimumSize(), QSize(0, 0));
        QCOMPARE(Form->frameGeometry().topLeft(), Expected.Place);
        QCOMPARE(ScreenDensity::WindowPixelsPerInch(Form), Density);
    }

    void LaterShowingsChangeNothing()
    {
        Show();
        Form->hide();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        QCOMPARE(OuterSize(Form), Expected.Outer);
        QCOMPARE(OuterMaximum(), Expected.Maximum);

        // Nor does it put back a size the user has chosen.
        Form->resize(300, 250);
        Form->hide();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        QCOMPARE(Form->size(), QSize(300, 250));
        QCOMPARE(OuterMaximum(), Expected.Maximum);
        QCOMPARE(Form->minimumSize(), QSize(0, 0));
    }

    void CanBeMadeSmallerThanComputed()
    {
        Show();
        for (const QSize Inner : {QSize(200, 150), QSize(1, 1)}) {
            Form->resize(Inner);
            QCOMPARE(Form->size(), Inner);
        }
        QCOMPARE(Form->minimumSize(), QSize(0, 0));
    }

    void GrowsNoFurtherThanTheCap()
    {
        Show();
        Form->resize(3000, 3000);
        if (Expected.Maximum.isEmpty())
            QCOMPARE(Form->size(), QSize(3000, 3000));
        else
            QCOMPARE(OuterSize(Form), Expected.Maximum);

        Form->resize(Expected.Outer.shrunkBy(Frame(Form)));
        Form->showMaximized();
        QTRY_VERIFY(Form->isMaximized());
        // The offscreen platform fills its screen; the window answers with the cap.
        const QSize Screen = Form->screen()->availableGeometry().size();
        QTRY_COMPARE(OuterSize(Form), Expected.Maximum.isEmpty() ? Screen : Expected.Maximum.boundedTo(Screen));
        qInfo("maximised on a %dx%d screen: outer %dx%d", Form->screen()->availableGeometry().width(),
              Form->screen()->availableGeometry().height(), OuterSize(Form).width(), OuterSize(Form).height());
    }

    void ControlsAndFontsScaledTogether()
    {
        const int WindowFont = ScreenDensity::MulDiv(13, Density, 96);
        QCOMPARE(Form->font().pixelSize(), WindowFont);
        for (const TControl& C : Controls) {
            auto* W = Form->findChild<QWidget*>(QLatin1String(C.Name));
            QVERIFY2(W, C.Name);
            const QRect Want = Geometry(C);
            if (qobject_cast<QLabel*>(W) && W != Form->StaticTextEXE) { // sized to its text
                QCOMPARE(W->pos(), Want.topLeft());
                QCOMPARE(W->size(), W->sizeHint());
            } else {
                QCOMPARE(W->geometry(), Want);
            }
            const int Pixels = C.FontPixels ? Scaled(C.FontPixels) : WindowFont;
            QCOMPARE(W->font().pixelSize(), Pixels);
            QCOMPARE(QFontInfo(W->font()).pixelSize(), Pixels);
        }
        // The area the scroll bars measure against grows with the controls.
        QCOMPARE(Form->ScrollContents->minimumSize(), QSize(Scaled(545), Scaled(473)));
        // A change of look keeps the step labels' scaled height.
        TFormMain::SetSubduedLook(Form->LabelStep1);
        TFormMain::SetEmphasisedLook(Form->LabelStep2);
        for (const QLabel* Step : {Form->LabelStep1, Form->LabelStep2})
            QCOMPARE(QFontInfo(Step->font()).pixelSize(), Scaled(13));
    }

    // The looks as drawn: the subdued look grey and regular, the emphasised
    // one in the window-text colour and bold, in the label's grabbed pixels.
    void StepLooksAsDrawn()
    {
        Show();
        const QColor WindowText = QApplication::palette(Form->LabelStep1).color(QPalette::WindowText);
        const auto Ink = [](const QImage& Image, const QColor& Background, int* Darkest) {
            int Count = 0;
            *Darkest = 255;
            for (int Y = 0; Y < Image.height(); ++Y)
                for (int X = 0; X < Image.width(); ++X) {
                    const QColor C = Image.pixelColor(X, Y);
                    if (C == Background)
                        continue;
                    *Darkest = std::min(*Darkest, std::min({C.red(), C.green(), C.blue()}));
                    // Coverage: how far the pixel has gone from the background.
                    Count += Background.lightness() - C.lightness();
                }
            return Count;
        };
        for (QLabel* Step : {Form->LabelStep1, Form->LabelStep2, Form->LabelStep3}) {
            const QColor Background = Step->grab().toImage().pixelColor(0, 0);
            TFormMain::SetSubduedLook(Step);
            int SubduedDarkest = 0;
            const int SubduedInk = Ink(Step->grab().toImage(), Background, &SubduedDarkest);
            TFormMain::SetEmphasisedLook(Step);
            int EmphasisedDarkest = 0;
            const int EmphasisedInk = Ink(Step->grab().toImage(), Background, &EmphasisedDarkest);
            qInfo("%s: subdued darkest %d, emphasised darkest %d, ink %d against %d", qPrintable(Step->objectName()),
                  SubduedDarkest, EmphasisedDarkest, EmphasisedInk, SubduedInk);
            // Grey 128 at the strokes' cores, nothing darker.
            QVERIFY2(qAbs(SubduedDarkest - 128) <= 8, qPrintable(Step->objectName()));
            QVERIFY2(qAbs(EmphasisedDarkest - std::min({WindowText.red(), WindowText.green(), WindowText.blue()})) <= 8,
                     qPrintable(Step->objectName()));
            // Bold strokes cover more than regular ones, beyond what the darker colour adds.
            const double ColourGain = double(Background.lightness() - WindowText.lightness())
                                      / (Background.lightness() - QColor(TFormMain::SubduedColour).lightness());
            QVERIFY2(EmphasisedInk > 1.15 * ColourGain * SubduedInk, qPrintable(Step->objectName()));
        }
    }

    // Whether the opened window shows all its controls without scroll bars
    // follows from the two scalings; the figures go to the log.
    void FitsAtOpenedSizeAsTheArithmeticSays()
    {
        Show();
        QTest::qWait(20);
        const QSize Inner = Form->size();
        const QSize Extent = Form->ScrollContents->minimumSize();
        QRect Covered;
        for (QWidget* W : Form->ScrollContents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            Covered |= W->geometry();
        const bool Fits = Extent.width() <= Inner.width() && Extent.height() <= Inner.height();
        const bool HorizontalBar = Form->ScrollBox->horizontalScrollBar()->isVisible();
        const bool VerticalBar = Form->ScrollBox->verticalScrollBar()->isVisible();
        qInfo("%d dpi: outer %dx%d, inner %dx%d, controls cover %dx%d, content %dx%d, scroll bars %s", Density,
              OuterSize(Form).width(), OuterSize(Form).height(), Inner.width(), Inner.height(),
              Covered.right() + 1, Covered.bottom() + 1, Extent.width(), Extent.height(),
              HorizontalBar || VerticalBar ? "yes" : "no");
        QCOMPARE(Covered.right() + 1, Extent.width());
        QCOMPARE(Covered.bottom() + 1, Extent.height());
        QCOMPARE(HorizontalBar || VerticalBar, !Fits);
        if (Fits) {
            const QRect Area(Form->ScrollContents->mapTo(Form, QPoint(0, 0)), Form->ScrollContents->size());
            for (QWidget* W : Form->ScrollContents->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(Form->rect().contains(QRect(W->mapTo(Form, QPoint(0, 0)), W->size())), qPrintable(W->objectName()));
            QVERIFY(Form->rect().contains(Area.topLeft()));
        }
    }
};

int main(int argc, char* argv[])
{
    return RunWindowTest<TFormMainDensityTest>(argc, argv);
}
#include "tst_FormMainDensity.moc"
