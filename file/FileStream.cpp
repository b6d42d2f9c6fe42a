#include "FileStream.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "Hash.h"
#include "FileTexts.h"

std::int64_t TCancellableReads::Read(TFileHandle File, void* Buffer, std::size_t Size, TSystemError& Error)
{
    {
        const std::lock_guard<std::mutex> Guard(Lock);
        if (CancelAsked) {
            Error = CancelledReadError();
            return -1;
        }
        Reader = ThisReaderThread();
    }
    const std::int64_t N = ReadFileSome(File, Buffer, Size, Error);
    const std::lock_guard<std::mutex> Guard(Lock);
    CloseReaderThread(std::exchange(Reader, nullptr));
    return N;
}

void TCancellableReads::Cancel() noexcept
{
    const std::lock_guard<std::mutex> Guard(Lock);
    CancelAsked = true;
    CancelReadOf(Reader);
}

TFileStream::TFileStream(const std::string& NativePath, const std::string& DisplayPath)
{
    // In the body: Opened is declared after Fd and would be reset after the open.
    Fd = OpenFileExclusive(NativePath, DisplayPath, Opened);
}

// The buffer that the read-ahead thread fills while the stream's user works on
// the other one. Next and the fields after it change hands under Lock: the
// thread owns them while Wanted, the stream once Ready.
struct TFileStream::TReadAhead {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Wanted = true, Ready = false, Stop = false;
    std::unique_ptr<std::uint8_t[]> Next;
    std::int64_t Size = 0;
    TSystemError Error = 0;
    std::thread Thread;

    void Run(TFileHandle Fd, TCancellableReads& Reads)
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> Guard(Lock);
                Changed.wait(Guard, [this] { return Wanted || Stop; });
                if (Stop)
                    return;
            }
            TSystemError Why = 0;
            const std::int64_t N = Reads.Read(Fd, Next.get(), BackgroundReadSize, Why);
            {
                const std::lock_guard<std::mutex> Guard(Lock);
                Size = N;
                Error = Why;
                Wanted = false;
                Ready = true;
            }
            Changed.notify_all();
            if (N <= 0) // the end, or an error: nothing more to read
                return;
        }
    }
};

TFileStream::~TFileStream()
{
    Release();
}

void TFileStream::StartReadAhead()
{
    if (Background || Fd == NoFileHandle || Ahead) // only before the first read
        return;
    Background = std::make_unique<TReadAhead>();
    Background->Next = std::make_unique<std::uint8_t[]>(BackgroundReadSize);
    Background->Thread = std::thread([R = Background.get(), F = Fd, this] { R->Run(F, Reads); });
}

void TFileStream::Fill()
{
    std::int64_t N = 0;
    TSystemError Why = 0;
    if (ReadError != 0) {
        // Fails again, as it did.
    } else if (Background) {
        TReadAhead& R = *Background;
        {
            std::unique_lock<std::mutex> Guard(R.Lock);
            R.Changed.wait(Guard, [&R] { return R.Ready; });
            R.Ready = false;
            if (!Ahead)
                Ahead = std::make_unique<std::uint8_t[]>(BackgroundReadSize);
            std::swap(Ahead, R.Next);
            N = R.Size;
            Why = R.Error;
            R.Wanted = N > 0;
        }
        R.Changed.notify_all();
    } else {
        if (!Ahead)
            Ahead = std::make_unique<std::uint8_t[]>(ReadAheadSize);
        N = Reads.Read(Fd, Ahead.get(), ReadAheadSize, Why);
    }
    if (N < 0) {
        // The read-ahead thread has ended; a later Read must not wait for it.
        ReadError = Why != 0 ? Why : GenericReadError();
    }
    if (ReadError != 0)
        throw EReadError(ReadErrorText(SystemErrorText(ReadError)));
    AheadBegin = 0;
    AheadEnd = static_cast<std::size_t>(N);
    AtEnd = N == 0;
}

void TFileStream::Release() noexcept
{
    if (Background) {
        {
            const std::lock_guard<std::mutex> Guard(Background->Lock);
            Background->Stop = true;
        }
        Background->Changed.notify_all();
        Background->Thread.join();
        Background.reset();
    }
    if (Fd != NoFileHandle) {
        CloseFile(Fd);
        Fd = NoFileHandle;
    }
}

std::size_t TFileStream::Read(std::span<std::uint8_t> Buffer)
{
    std::size_t Done = 0;
    while (Done < Buffer.size()) {
        if (AheadBegin == AheadEnd) {
            if (AtEnd)
                break;
            Fill();
            continue;
        }
        const std::size_t Take = std::min(Buffer.size() - Done, AheadEnd - AheadBegin);
        std::memcpy(Buffer.data() + Done, Ahead.get() + AheadBegin, Take);
        AheadBegin += Take;
        Done += Take;
    }
    DeliveredBytes += Done;
    return Done;
}

std::span<const std::uint8_t> TFileStream::ReadBlock(std::span<std::uint8_t> Buffer)
{
    if (AheadEnd - AheadBegin >= Buffer.size()) {
        const std::span<const std::uint8_t> Block(Ahead.get() + AheadBegin, Buffer.size());
        AheadBegin += Buffer.size();
        DeliveredBytes += Buffer.size();
        return Block;
    }
    return Buffer.first(Read(Buffer));
}

void TFileStream::CheckUnchanged() const
{
    if (StampOf(Fd) != Opened)
        throw EReadError(ChangedWhileReadingText);
}

void HashFileStream(TFileStream& Stream, TDCP_hash& Hash,
                    std::span<std::uint8_t, ReadBlockSize> Buffer,
                    const std::function<void()>& AfterRead)
{
    std::size_t N = 0;
    do {
        const std::span<const std::uint8_t> Block = Stream.ReadBlock(Buffer);
        N = Block.size();
        if (AfterRead)
            AfterRead();
        Hash.Update(Block.data(), static_cast<std::uint32_t>(N));
    } while (N == Buffer.size());
    Stream.CheckUnchanged();
}
