#include "HashJob.h"

#include <array>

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
}

bool THashJob::Finished() const noexcept
{
    return Ended.load(std::memory_order_acquire);
}

void THashJob::Wait() noexcept
{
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
        Failure = std::current_exception();
        Result = TOutcome::Failed;
    }
    // A cancelled or failed computation drops the file and its lock at once.
    Stream.Release();
    Ended.store(true, std::memory_order_release);
    if (OnFinished)
        OnFinished();
}
