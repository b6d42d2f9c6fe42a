// The one queued call that any number of requests in a turn of the event loop
// come to.
#include "CoalescedCall.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TCounter : QObject {
    int Calls = 0;
    std::function<void()> During; // what the call does besides counting
    TCoalescedCall Call{this, [this] {
        ++Calls;
        if (During)
            During();
    }};
};

TEST(CoalescedCall, RequestsBeforeTheLoopRunsGiveOneCallThere)
{
    TCounter Counter;
    Counter.Call.Request();
    Counter.Call.Request();
    EXPECT_EQ(Counter.Calls, 0); // not on the spot
    QCoreApplication::processEvents();
    EXPECT_EQ(Counter.Calls, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Counter.Calls, 1);
}

TEST(CoalescedCall, ARequestAfterTheCallQueuesAnother)
{
    TCounter Counter;
    Counter.Call.Request();
    QCoreApplication::processEvents();
    Counter.Call.Request();
    QCoreApplication::processEvents();
    EXPECT_EQ(Counter.Calls, 2);
}

TEST(CoalescedCall, ARequestDuringTheCallQueuesAnother)
{
    TCounter Counter;
    Counter.During = [&Counter] {
        if (Counter.Calls == 1)
            Counter.Call.Request();
    };
    Counter.Call.Request();
    // The second call is posted while the first runs: a turn of its own.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Counter.Calls, 2);
}

TEST(CoalescedCall, GoesWithItsObject)
{
    auto Counter = std::make_unique<TCounter>();
    bool Called = false;
    Counter->During = [&Called] { Called = true; };
    Counter->Call.Request();
    Counter.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Called);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
