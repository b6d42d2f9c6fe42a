#include "HashJob.h"

#include <array>
#include <chrono>

#include "FileStream.h"
#include "Hash.h"

namespace {

// Leaves the read loop when the job is cancelled; never leaves the worker.
struct TCancelled {};

} // namespace

THashJob::THashJob(TFileStream& Stream_, TDCP_hash& Hash_, std::function<void()> AfterRead_,
                   std::function<void()> Finished_)
    : Stream(Stream_), Hash(Hash_), AfterRead(std::move(AfterRead_)), OnFinished(std::move(Finished_)),
      Total(Stream_.Size()), Worker([this] { Run(); })
{
}

THashJob::~THashJob()
{
    Cancel();
    Wait();
}

void THashJob::Cancel() noexcept
{
    CancelRequested.store(true, std::memory_order_relaxed);
    Stream.CancelReads();
}

bool THashJob::Finished() const noexcept
{
    return Ended.load(std::memory_order_acquire);
}

void THashJob::Wait() noexcept
{
    // A read that was about to begin when Cancel came can have begun after it
    // and wait in the system: cancelled again until the worker has ended.
    while (CancelRequested.load(std::memory_order_relaxed) && !Finished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Stream.CancelReads();
    }
    if (Worker.joinable())
        Worker.join();
}

std::uint64_t THashJob::BytesRead() const noexcept
{
    return Read.load(std::memory_order_relaxed);
}

void THashJob::Run() noexcept
{
    try {
        // One buffer for the whole computation, as in the handler.
        std::array<std::uint8_t, ReadBlockSize> Buffer{};
        Stream.StartReadAhead();
        HashFileStream(Stream, Hash, Buffer, [this] {
            if (AfterRead)
                AfterRead();
            Read.store(Stream.Delivered(), std::memory_order_relaxed);
            if (CancelRequested.load(std::memory_order_relaxed))
                throw TCancelled{};
        });
        Stream.Release();
        DigestBytes.resize(static_cast<std::size_t>(Hash.HashSize() / 8));
        Hash.Final(DigestBytes.data());
        Result = TOutcome::Done;
    } catch (const TCancelled&) {
        Result = TOutcome::Cancelled;
    } catch (...) {
        // A read cancelled for the cancel fails as a read error: it is the cancel.
        if (CancelRequested.load(std::memory_order_relaxed)) {
            Result = TOutcome::Cancelled;
        } else {
            Failure = std::current_exception();
            Result = TOutcome::Failed;
        }
    }
    // A cancelled or failed computation drops the file and its lock at once.
    Stream.Release();
    Ended.store(true, std::memory_order_release);
    if (OnFinished)
        OnFinished();
}
