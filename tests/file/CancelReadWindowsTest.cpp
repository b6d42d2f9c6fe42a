// Reads that another thread cancels while they wait in the system, as a read
// from a share that stopped answering waits. Wine has no such share, and the
// stream refuses anything but a file on a disk: an anonymous pipe that nobody
// writes stands in for the read that does not return.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "FileStream.h"
#include "FileSystem.h"

namespace {

// A read of an empty pipe through TCancellableReads, on a thread of its own.
class TPendingRead {
public:
    TPendingRead() { ::CreatePipe(&ReadEnd, &WriteEnd, nullptr, 0); }
    ~TPendingRead()
    {
        // Lets a read that still waits end, so that its thread can be joined.
        DWORD Written = 0;
        ::WriteFile(WriteEnd, "x", 1, &Written, nullptr);
        if (Reader.joinable())
            Reader.join();
        ::CloseHandle(ReadEnd);
        ::CloseHandle(WriteEnd);
    }

    void Start()
    {
        Reader = std::thread([this] {
            std::array<char, 16> Buffer{};
            TSystemError Error = 0;
            Result = Reads.Read(ReadEnd, Buffer.data(), Buffer.size(), Error);
            ReadError = Error;
            Ended = true;
        });
    }

    // Waits up to ten seconds for the read to end; with Every, calls Cancel
    // that often meanwhile.
    bool EndsWithin(std::chrono::milliseconds Every = std::chrono::milliseconds(0))
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Ended && std::chrono::steady_clock::now() < Deadline) {
            std::this_thread::sleep_for(Every.count() ? Every : std::chrono::milliseconds(5));
            if (Every.count())
                Reads.Cancel();
        }
        return Ended;
    }

    HANDLE ReadEnd = nullptr, WriteEnd = nullptr;
    TCancellableReads Reads;
    std::thread Reader;
    std::atomic<bool> Ended{false};
    std::atomic<std::int64_t> Result{0};
    std::atomic<TSystemError> ReadError{0};
};

// The read waits in the system; Cancel from another thread ends it at once.
TEST(CancellableReads, CancelEndsAReadThatWaits)
{
    TPendingRead Read;
    ASSERT_NE(Read.ReadEnd, nullptr);
    Read.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(Read.Ended) << "the pipe's read did not wait";
    Read.Reads.Cancel();
    ASSERT_TRUE(Read.EndsWithin());
    EXPECT_EQ(Read.Result, -1);
    EXPECT_EQ(Read.ReadError, CancelledReadError());
}

// Cancelled before it began, the read does not reach the system.
TEST(CancellableReads, CancelledBeforeTheReadBegins)
{
    TPendingRead Read;
    Read.Reads.Cancel();
    Read.Start();
    ASSERT_TRUE(Read.EndsWithin());
    EXPECT_EQ(Read.Result, -1);
    EXPECT_EQ(Read.ReadError, CancelledReadError());
}

// Cancel as the read begins: a read that began just after a Cancel is reached
// by the next one, as the job's Wait repeats it.
TEST(CancellableReads, RepeatedCancelReachesAReadThatJustBegan)
{
    for (int Round = 0; Round < 20; ++Round) {
        TPendingRead Read;
        Read.Start();
        Read.Reads.Cancel();
        ASSERT_TRUE(Read.EndsWithin(std::chrono::milliseconds(1))) << "round " << Round;
        EXPECT_EQ(Read.ReadError, CancelledReadError()) << "round " << Round;
    }
}

} // namespace
