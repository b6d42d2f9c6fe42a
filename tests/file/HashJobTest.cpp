// The job that runs the read loop on a worker thread: the same digest as the
// engine on the same bytes, cancelling from another thread, errors handed over,
// the file released on every outcome. Plain GoogleTest without Qt, so that it
// also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FileStream.h"
#include "HashJob.h"
#include "FileProbes.h"
#include "Ripemd160.h"

namespace {

// An engine whose Update fails once a given number of bytes has gone in.
class TFailingHash : public TDCP_ripemd160 {
public:
    void Update(const void* Buffer, std::uint32_t Size) override
    {
        if (Size > 0 && ++Updates == 3)
            throw std::runtime_error("engine failed");
        TDCP_ripemd160::Update(Buffer, Size);
    }
    int Updates = 0;
};

class HashJobTest : public ::testing::Test {
protected:
    void SetUp() override { Dir = MakeTestDir("wertspiegel-job-"); }
    void TearDown() override
    {
        std::error_code Ignored;
        std::filesystem::remove_all(Dir, Ignored);
    }

    std::string File(const std::string& Name, const std::vector<std::uint8_t>& Data)
    {
        const std::string Path = Dir + "/" + Name;
        std::ofstream Out(Path, std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
        return Path;
    }

    std::string Dir;
};

// Lengths around the block and the stream's read-ahead.
class HashJobDigest : public HashJobTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(HashJobDigest, SameAsTheEngineInMemory)
{
    const std::vector<std::uint8_t> Data = TestPattern(GetParam());
    const std::string Path = File("data.bin", Data);
    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    std::atomic<int> FinishedCalls{0};
    {
        THashJob Job(Stream, Hash, {}, [&] { ++FinishedCalls; });
        Job.Wait();
        EXPECT_TRUE(Job.Finished());
        ASSERT_EQ(Job.Outcome(), THashJob::TOutcome::Done);
        EXPECT_EQ(Job.Digest(), EngineDigestOf(Data));
        EXPECT_EQ(Job.BytesRead(), Data.size());
        EXPECT_EQ(Job.BytesTotal(), Data.size());
        EXPECT_FALSE(Job.Error());
    }
    EXPECT_EQ(FinishedCalls, 1);
    EXPECT_FALSE(Stream.IsOpen());
    EXPECT_TRUE(LockIsFree(Path));
}

INSTANTIATE_TEST_SUITE_P(Lengths, HashJobDigest,
                         ::testing::Values(0, 1, ReadBlockSize, ReadBlockSize + 1,
                                           2 * TFileStream::ReadAheadSize + ReadBlockSize + 100));

// With the stream's read-ahead thread the loop gets the same blocks as without,
// also where the file system gives short reads before the end (procfs).
TEST_F(HashJobTest, ReadAheadGivesTheSameBlocks)
{
    const std::string Large = File("data.bin", TestPattern(2 * TFileStream::BackgroundReadSize + 3 * ReadBlockSize + 7));
    for (const std::string& Path : {Large, std::string("/proc/self/smaps")}) {
        if (!std::filesystem::exists(Path))
            continue;
        std::vector<std::uint32_t> Sizes[2];
        std::vector<std::uint8_t> Digests[2];
        for (int Ahead = 0; Ahead < 2; ++Ahead) {
            TRecordingHash Hash;
            Hash.Init();
            TFileStream Stream(Path, Path);
            if (Ahead)
                Stream.StartReadAhead();
            std::array<std::uint8_t, ReadBlockSize> Buffer{};
            HashFileStream(Stream, Hash, Buffer);
            Stream.Release();
            Digests[Ahead].resize(20);
            Hash.Final(Digests[Ahead].data());
            Sizes[Ahead] = Hash.Sizes;
        }
        // procfs describes this process, which the read-ahead thread itself changes.
        if (Path == Large) {
            EXPECT_EQ(Sizes[1], Sizes[0]);
        }
        ASSERT_GE(Sizes[1].size(), 2u) << Path;
        EXPECT_TRUE(std::all_of(Sizes[1].begin(), Sizes[1].end() - 1,
                                [](std::uint32_t S) { return S == ReadBlockSize; }))
            << Path;
        if (Path == Large) {
            EXPECT_EQ(Digests[1], Digests[0]);
        }
    }
}

// Cancelled from this thread while the worker reads a slowed file: no digest,
// the file closed and its lock free, the progress count short of the size.
TEST_F(HashJobTest, CancelStopsTheWorker)
{
    const std::vector<std::uint8_t> Data = TestPattern(4 << 20);
    const std::string Path = File("slow.bin", Data);
    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    std::atomic<int> Reads{0};
    TThreadEnd Worker;
    THashJob Job(Stream, Hash, [&] {
        Worker.Mark();
        ++Reads;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    while (Reads < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(Job.Finished());
    std::uint64_t Seen = Job.BytesRead();
    Job.Cancel();
    Job.Wait();
    EXPECT_TRUE(Job.Finished());
    EXPECT_EQ(Job.Outcome(), THashJob::TOutcome::Cancelled);
    EXPECT_TRUE(Job.Digest().empty());
    EXPECT_GE(Job.BytesRead(), Seen);
    EXPECT_LT(Job.BytesRead(), Data.size());
    EXPECT_FALSE(Stream.IsOpen());
    EXPECT_TRUE(LockIsFree(Path));
    EXPECT_TRUE(Worker.Started());
    EXPECT_FALSE(Worker.Alive());
}

// Leaving the job's scope while it runs cancels it and waits for the worker,
// which stops after the read under way instead of reading on to the end.
TEST_F(HashJobTest, DestructionCancelsAndJoins)
{
    constexpr std::size_t Blocks = 256;
    const std::string Path = File("slow.bin", TestPattern(Blocks * ReadBlockSize));
    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    TThreadEnd Worker;
    std::atomic<std::size_t> Reads{0};
    {
        THashJob Job(Stream, Hash, [&] {
            Worker.Mark();
            ++Reads;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        while (Reads < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(Worker.Started());
    EXPECT_FALSE(Worker.Alive());
    // Read on to the end, the rest would have taken half a second.
    EXPECT_LT(Reads, Blocks / 2);
    EXPECT_FALSE(Stream.IsOpen());
    EXPECT_TRUE(LockIsFree(Path));
}

// What goes wrong on the worker is handed over whole, for the caller to report.
TEST_F(HashJobTest, FileChangedWhileReadIsHandedOver)
{
    const std::vector<std::uint8_t> Data = TestPattern(1 << 20);
    const std::string Path = File("grows.bin", Data);
    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    THashJob Job(Stream, Hash, [&, Reads = 0]() mutable {
        if (++Reads == 1)
            ChangeHeldFile(Path);
    });
    Job.Wait();
    ASSERT_EQ(Job.Outcome(), THashJob::TOutcome::Failed);
    EXPECT_TRUE(Job.Digest().empty());
    EXPECT_THROW(std::rethrow_exception(Job.Error()), EReadError);
    EXPECT_FALSE(Stream.IsOpen());
    EXPECT_TRUE(LockIsFree(Path));
}

TEST_F(HashJobTest, EngineFailureIsHandedOver)
{
    const std::string Path = File("data.bin", TestPattern(3 * ReadBlockSize));
    TFailingHash Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    THashJob Job(Stream, Hash);
    Job.Wait();
    ASSERT_EQ(Job.Outcome(), THashJob::TOutcome::Failed);
    try {
        std::rethrow_exception(Job.Error());
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "engine failed");
    }
    EXPECT_FALSE(Stream.IsOpen());
}

// The progress count only grows and is read while the worker writes it.
TEST_F(HashJobTest, ProgressGrowsToTheSize)
{
    const std::vector<std::uint8_t> Data = TestPattern(2 << 20);
    const std::string Path = File("data.bin", Data);
    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    THashJob Job(Stream, Hash, [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
    std::uint64_t Last = 0;
    while (!Job.Finished()) {
        const std::uint64_t Now = Job.BytesRead();
        EXPECT_GE(Now, Last);
        EXPECT_LE(Now, Data.size());
        Last = Now;
    }
    Job.Wait();
    EXPECT_EQ(Job.Outcome(), THashJob::TOutcome::Done);
    EXPECT_EQ(Job.BytesRead(), Data.size());
    EXPECT_EQ(Job.Digest(), EngineDigestOf(Data));
}

} // namespace
