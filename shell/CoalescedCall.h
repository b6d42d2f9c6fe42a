#pragma once
// One call, on the next turn of the event loop, for any number of requests
// made before it runs: a window hears of one change through several events
// (every child of an activated window is activated too; a frame, a screen or
// a density change comes with several), and the answer to them is wanted once,
// after all of them have been handled.
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

class TCoalescedCall {
public:
    // Context: the object the call runs on, which holds this one; the call
    // goes with it when it is destroyed before the loop gets to it.
    TCoalescedCall(QObject* Context_, std::function<void()> Call_) : Context(Context_), Call(std::move(Call_)) {}
    TCoalescedCall(const TCoalescedCall&) = delete;
    TCoalescedCall& operator=(const TCoalescedCall&) = delete;

    // Queues the call unless one is queued already. The request is taken back
    // before the call runs, so that one made during the call queues another.
    void Request()
    {
        if (Pending)
            return;
        Pending = true;
        QMetaObject::invokeMethod(Context, [this] {
            Pending = false;
            Call();
        }, Qt::QueuedConnection);
    }

private:
    QObject* Context;
    std::function<void()> Call;
    bool Pending = false;
};
