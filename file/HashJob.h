#pragma once
// One digest computed on a thread of its own: the read loop of ButtonHashClick
// over a file that the caller has opened, with a cancel flag, a count of the
// bytes read for the progress display, and the result handed back to the
// thread that started it.
//
// From the constructor until Wait returns, the stream and the engine belong to
// the worker; the starting thread touches neither meanwhile. Nothing thrown on
// the worker leaves it: an error is kept and handed over after Wait.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

class TDCP_hash;
class TFileStream;

class THashJob {
public:
    enum class TOutcome { Running, Done, Cancelled, Failed };

    // Starts the worker. Stream is open, Hash has had Init; both outlive the job.
    // AfterRead runs on the worker after every read (tests slow or disturb the
    // file with it). Finished runs on the worker as its very last act, once the
    // result is in place; it must not throw (it wakes the starting thread).
    THashJob(TFileStream& Stream, TDCP_hash& Hash, std::function<void()> AfterRead = {},
             std::function<void()> Finished = {});
    THashJob(const THashJob&) = delete;
    THashJob& operator=(const THashJob&) = delete;
    // Cancels a job still running and waits for its worker.
    ~THashJob();

    // Asks the worker to stop; any thread. A read that waits in the system is
    // cancelled where the system allows (Windows): a share that stopped
    // answering does not hold the worker until the system gives up.
    void Cancel() noexcept;
    bool Finished() const noexcept;
    // Waits until the worker has ended; then the results below may be read.
    void Wait() noexcept;

    // Bytes read so far, and the file's size at the open; any thread, at any time.
    std::uint64_t BytesRead() const noexcept;
    std::uint64_t BytesTotal() const noexcept { return Total; }

    // After Wait. The stream is released on every outcome.
    TOutcome Outcome() const noexcept { return Result; }
    // Done: the HashSize / 8 bytes that Final wrote.
    const std::vector<std::uint8_t>& Digest() const noexcept { return DigestBytes; }
    // Failed: what the read loop or the engine threw.
    std::exception_ptr Error() const noexcept { return Failure; }

private:
    void Run() noexcept;

    TFileStream& Stream;
    TDCP_hash& Hash;
    std::function<void()> AfterRead, OnFinished;
    const std::uint64_t Total;
    std::atomic<bool> CancelRequested{false};
    std::atomic<bool> Ended{false};
    std::atomic<std::uint64_t> Read{0};
    // Written by the worker only, read after Wait.
    TOutcome Result = TOutcome::Running;
    std::vector<std::uint8_t> DigestBytes;
    std::exception_ptr Failure;
    std::thread Worker; // last: starts once everything above is in place
};
