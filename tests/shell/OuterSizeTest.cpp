// The outer-size keeper fed the window system's reports in the orders a window
// manager sends them, with the frame under the test's control
// (FakeWindowFrame.h): a size reported before the frame is announced is a stale
// answer to an earlier request, one reported after it is the user's.
#include "AppShell.h"
#include "FakeWindowFrame.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

// The window manager reports the window's inner size, as after a request of
// the program's or a drag of the user's.
struct TReport {
    QSize Inner;
};
// The window manager announces (another) frame.
struct TFrame {
    QMargins Margins;
};
using TStep = std::variant<TReport, TFrame>;

struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
    QSize Expected; // the inner size afterwards
};

constexpr QSize Wanted{500, 400}; // outer
const QMargins Frame{4, 30, 4, 4};
const QMargins OtherFrame{6, 40, 6, 6};
constexpr QSize Stale{472, 443}; // the answer to a request before the last one
constexpr QSize Users{650, 520};

QSize Inner(QMargins M)
{
    return Wanted.shrunkBy(M);
}

void Settle()
{
    for (int I = 0; I < 5; ++I)
        QCoreApplication::processEvents();
}

void Take(QWidget& Window, const TStep& Step)
{
    if (const auto* Report = std::get_if<TReport>(&Step)) {
        QWindow* Handle = Window.windowHandle();
        QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
            Handle, QRect(Handle->geometry().topLeft(), Report->Inner));
    } else {
        FakeWindowFrame::Announced = std::get<TFrame>(Step).Margins;
        qintptr Result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(FakeWindowFrame::ChangeEvent, nullptr, &Result);
    }
    Settle();
}

class OuterSizeKeeper : public ::testing::TestWithParam<TCase> {
protected:
    void SetUp() override
    {
        FakeWindowFrame::Announced.reset();
        FakeWindowFrame::QtMarginsFinal = false;
        Window = std::make_unique<QWidget>();
        Window->resize(300, 200);
        Window->show();
        ASSERT_TRUE(Window->windowHandle() && Window->windowHandle()->handle());
        Settle();
        // Sized while the frame is still unknown, as a window is before it is mapped on X11.
        SetOuterSize(Window.get(), Wanted);
        Settle();
        ASSERT_NE(Window->size(), QSize(300, 200));
    }

    std::unique_ptr<QWidget> Window;
};

TEST_P(OuterSizeKeeper, TellsTheUsersSizeFromAStaleOne)
{
    for (const TStep& Step : GetParam().Steps)
        Take(*Window, Step);
    EXPECT_EQ(Window->size(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, OuterSizeKeeper,
    ::testing::Values(
        TCase{"StaleSizeBeforeTheFrame", {TReport{Stale}, TFrame{Frame}}, Inner(Frame)},
        TCase{"FrameChangesUntouched", {TFrame{Frame}, TFrame{OtherFrame}}, Inner(OtherFrame)},
        TCase{"UsersResizeKeptWhenTheFrameChanges", {TFrame{Frame}, TReport{Users}, TFrame{OtherFrame}}, Users},
        TCase{"UsersResizeAfterAStaleOne",
              {TReport{Stale}, TFrame{Frame}, TReport{Users}, TFrame{OtherFrame}},
              Users}),
    [](const ::testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

// The frame between a window's client rectangle and its outer one, each side
// on its own: a frame of four different widths shows a side taken for another.
TEST(FrameBetween, GivesEachSidesWidth)
{
    EXPECT_EQ(FrameBetween(QRect(104, 230, 300, 200), QRect(100, 200, 310, 237)), QMargins(4, 30, 6, 7));
    EXPECT_EQ(FrameBetween(QRect(10, 20, 300, 200), QRect(10, 20, 300, 200)), QMargins());
}

TEST(HasFixedSize, OnlyWhenMinimumAndMaximumAreEqual)
{
    QWidget Window;
    EXPECT_FALSE(HasFixedSize(&Window));
    Window.setFixedSize(300, 200);
    EXPECT_TRUE(HasFixedSize(&Window));
    Window.setMaximumWidth(301);
    EXPECT_FALSE(HasFixedSize(&Window));
    Window.setFixedSize(300, 200);
    Window.setMinimumHeight(199);
    EXPECT_FALSE(HasFixedSize(&Window));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
