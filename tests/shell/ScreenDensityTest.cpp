#include "ScreenDensity.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

using namespace ScreenDensity;

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    struct Case {
        int number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {11, 72, 96, 8},     // 8.25
        {11, 120, 96, 14},   // 13.75
        {11, 144, 96, 17},   // 16.5
        {-11, 144, 96, -17}, // -16.5
        {13, 144, 96, 20},   // 19.5
        {-13, 72, 96, -10},  // -9.75
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {-5, 1, -2, 3},
        {7, 1, 2, 4},
        {563, 96, 96, 563},
        {0, 144, 96, 0},
        {100000, 100000, 1000, 10000000},  // the product exceeds 32 bits
        {INT_MAX, 2, 2, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

TEST(MulDiv, FailsWithMinusOne)
{
    EXPECT_EQ(MulDiv(11, 144, 0), -1);
    EXPECT_EQ(MulDiv(INT_MAX, 2, 1), -1);
    EXPECT_EQ(MulDiv(INT_MIN, 2, 1), -1);
}

// A small window in the shape of the program's layouts: a font of its own in
// pixels, controls that touch, a control that fills a panel, and controls with
// and without fonts of their own.
class DensityLayer : public ::testing::Test {
protected:
    static constexpr int WindowFont = 11;
    static constexpr int OwnFont = 15;

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setFont(QFont("Verdana"));
        window->setProperty(FontPixelHeightProperty, WindowFont);
        window->resize(200, 150);
        left = new QWidget(window.get());
        left->setGeometry(10, 30, 41, 21);
        right = new QWidget(window.get());
        right->setGeometry(51, 30, 40, 21);  // touches `left`
        panel = new QWidget(window.get());
        panel->setGeometry(0, 0, 200, 25);
        filling = new QWidget(panel);
        filling->setGeometry(0, 0, 200, 25);
        label = new QLabel("Wertspiegel", window.get());
        label->setGeometry(13, 77, 100, 23);
        label->setFont(QFont("Verdana"));
        label->setProperty(FontPixelHeightProperty, OwnFont);
        ApplyLayoutFonts(window.get());
    }

    static int scaled(int value, int numerator, int denominator)
    {
        return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
    }

    std::unique_ptr<QWidget> window;
    QWidget* left = nullptr;
    QWidget* right = nullptr;
    QWidget* panel = nullptr;
    QWidget* filling = nullptr;
    QLabel* label = nullptr;
};

TEST_F(DensityLayer, LayoutFontsAreAppliedInPixels)
{
    EXPECT_EQ(window->font().pixelSize(), WindowFont);
    EXPECT_EQ(left->font().pixelSize(), WindowFont);
    EXPECT_EQ(filling->font().pixelSize(), WindowFont);
    EXPECT_EQ(label->font().pixelSize(), OwnFont);
    EXPECT_EQ(label->font().family(), "Verdana");
}

TEST_F(DensityLayer, LeavesTheLayoutAloneAtItsOwnDensity)
{
    ScaleToScreenDensity(window.get(), {true}, 96);
    EXPECT_EQ(window->font().pixelSize(), WindowFont);
    EXPECT_EQ(window->size(), QSize(200, 150));
    EXPECT_EQ(right->geometry(), QRect(51, 30, 40, 21));
    EXPECT_EQ(label->font().pixelSize(), OwnFont);
    // The window holds no density of its own and reports the screen's.
    EXPECT_EQ(WindowPixelsPerInch(window.get()), ScreenPixelsPerInch());
}

// Scales every control and font by the density ratio, as the window grows.
class DensityLayerAt : public DensityLayer, public ::testing::WithParamInterface<int> {};

TEST_P(DensityLayerAt, ScalesFontThenControlsByTheDensityRatio)
{
    const int density = GetParam();
    ScaleToScreenDensity(window.get(), {true}, density);
    const int h = density, stored = 96;

    const int windowFont = scaled(WindowFont, density, 96);
    EXPECT_EQ(window->font().pixelSize(), windowFont);
    EXPECT_EQ(WindowPixelsPerInch(window.get()), density);

    // Edges are scaled, so touching controls still touch and a filling one fills.
    EXPECT_EQ(left->x(), scaled(10, h, stored));
    EXPECT_EQ(left->geometry().right() + 1, right->x());
    EXPECT_EQ(right->x() + right->width(), scaled(91, h, stored));
    EXPECT_EQ(right->height(), scaled(51, h, stored) - scaled(30, h, stored));
    EXPECT_EQ(filling->geometry(), panel->rect());
    EXPECT_EQ(panel->width(), window->width());
    EXPECT_EQ(window->size(), QSize(scaled(200, h, stored), scaled(150, h, stored)));

    // Own fonts by the ratio; the others follow the already scaled window font.
    EXPECT_EQ(label->font().pixelSize(), scaled(OwnFont, h, stored));
    EXPECT_EQ(label->font().family(), "Verdana");
    EXPECT_EQ(left->font().pixelSize(), windowFont);
    EXPECT_EQ(filling->font().pixelSize(), windowFont);
}

INSTANTIATE_TEST_SUITE_P(Densities, DensityLayerAt, ::testing::Values(72, 120, 144, 168, 192),
                         [](const auto& p) { return std::to_string(p.param) + "dpi"; });

TEST_F(DensityLayer, KeepsAnOuterSizeThatTheLayoutStores)
{
    ScaleToScreenDensity(window.get(), {false}, 144);
    EXPECT_EQ(window->size(), QSize(200, 150));
    EXPECT_NE(right->geometry(), QRect(51, 30, 40, 21));
}

// The main window's shape: a scroll area in a layout, its content widget with
// a minimum size, and a scrolling control (an edit with its own viewport).
TEST(DensityLayerScrolling, LeavesQtsOwnPlacingAloneAndScalesTheContentExtent)
{
    QWidget window;
    window.setFont(QFont("Arial"));
    window.setProperty(FontPixelHeightProperty, 13);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea;
    layout->addWidget(area);
    auto* content = new QWidget;
    content->setMinimumSize(545, 473);
    auto* memo = new QPlainTextEdit(content);
    memo->setGeometry(8, 219, 513, 134);
    area->setWidget(content);
    area->setWidgetResizable(true);
    window.resize(600, 560);
    ApplyLayoutFonts(&window);
    window.show();
    const QRect areaBefore = area->geometry();
    const QRect barBefore = area->verticalScrollBar()->geometry();

    ScaleToScreenDensity(&window, {false}, 144);
    const int h = 144, stored = 96;
    EXPECT_EQ(area->geometry(), areaBefore);
    EXPECT_EQ(area->verticalScrollBar()->geometry(), barBefore);
    EXPECT_EQ(content->minimumSize(), QSize(MulDiv(545, h, stored), MulDiv(473, h, stored)));
    EXPECT_EQ(memo->geometry().topLeft(), QPoint(MulDiv(8, h, stored), MulDiv(219, h, stored)));
    // The edit's viewport fills the edit as Qt places it, not scaled on its own.
    QApplication::processEvents();
    EXPECT_EQ(memo->viewport()->geometry(), memo->contentsRect());
}

TEST(WindowPixelsPerInch, StoresOnlyChangedValuesOfZeroOrAtLeast36)
{
    QWidget window;
    const int screen = ScreenPixelsPerInch();
    EXPECT_EQ(WindowPixelsPerInch(&window), screen);

    struct Step {
        int set, expected;
    };
    const Step steps[] = {{120, 120}, {35, 120}, {-5, 120}, {36, 36}, {144, 144}, {0, screen}};
    for (const Step& s : steps) {
        SetWindowPixelsPerInch(&window, s.set);
        EXPECT_EQ(WindowPixelsPerInch(&window), s.expected) << "after setting " << s.set;
    }
}

TEST(ToolkitScaling, IsOffSoTheLayerScalesAlone)
{
    EXPECT_EQ(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), "0");
    QWidget window;
    window.resize(100, 100);
    window.show();
    EXPECT_EQ(window.devicePixelRatioF(), 1.0);
    EXPECT_EQ(window.logicalDpiY(), ScreenPixelsPerInch());
}
