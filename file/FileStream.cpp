#include "FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "Hash.h"

namespace {

std::string OpenErrorText(const std::string& DisplayPath, const std::string& Reason)
{
    return "Datei " + DisplayPath + " kann nicht geöffnet werden. " + Reason;
}

// Our own words where the system has no error to describe.
std::string NotRegularText(mode_t Mode)
{
    if (S_ISDIR(Mode))
        return "Es ist ein Verzeichnis und keine gewöhnliche Datei";
    if (S_ISFIFO(Mode))
        return "Es ist eine Pipe und keine gewöhnliche Datei";
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return "Es ist ein Gerät und keine gewöhnliche Datei";
    if (S_ISSOCK(Mode))
        return "Es ist ein Socket und keine gewöhnliche Datei";
    return "Es ist keine gewöhnliche Datei";
}

// The system would say "Resource temporarily unavailable", which tells the user nothing.
const char* const InUseText = "Die Datei wird von einem anderen Programm verwendet";

bool SameTime(const timespec& A, const timespec& B)
{
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

} // namespace

std::string SystemErrorText(int Error)
{
    char Buffer[256];
    // GNU strerror_r: follows LC_MESSAGES, which the application set from the user's locale.
    std::string Text = strerror_r(Error, Buffer, sizeof Buffer);
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r' || Text.back() == '.'))
        Text.pop_back();
    return Text;
}

TFileStream::TFileStream(const std::string& NativePath, const std::string& DisplayPath)
{
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    Fd = ::open(NativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0)
        throw EFOpenError(OpenErrorText(DisplayPath, SystemErrorText(errno)));
    // Closes the file again and reports Why as the open error. Why is built
    // before the close, so errno is still the failed call's.
    const auto Refuse = [&](const std::string& Why) {
        Release();
        throw EFOpenError(OpenErrorText(DisplayPath, Why));
    };
    if (::fstat(Fd, &Opened) != 0)
        Refuse(SystemErrorText(errno));
    if (!S_ISREG(Opened.st_mode))
        Refuse(NotRegularText(Opened.st_mode));
    // Non-blocking was for the open only. Reads of a regular file wait for the
    // disk; open(2) warns that a later kernel may honour the flag there too.
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags < 0 || ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0)
        Refuse(SystemErrorText(errno));
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0)
        Refuse(errno == EWOULDBLOCK ? InUseText : SystemErrorText(errno));
}

// The buffer that the read-ahead thread fills while the stream's user works on
// the other one. Next and the fields after it change hands under Lock: the
// thread owns them while Wanted, the stream once Ready.
struct TFileStream::TReadAhead {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Wanted = true, Ready = false, Stop = false;
    std::unique_ptr<std::uint8_t[]> Next;
    ssize_t Size = 0;
    int Error = 0;
    std::thread Thread;

    void Run(int Fd)
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> Guard(Lock);
                Changed.wait(Guard, [this] { return Wanted || Stop; });
                if (Stop)
                    return;
            }
            ssize_t N = 0;
            do
                N = ::read(Fd, Next.get(), BackgroundReadSize);
            while (N < 0 && errno == EINTR);
            const int Why = N < 0 ? errno : 0;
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
    if (Background || Fd < 0 || Ahead) // only before the first read
        return;
    Background = std::make_unique<TReadAhead>();
    Background->Next = std::make_unique<std::uint8_t[]>(BackgroundReadSize);
    Background->Thread = std::thread([R = Background.get(), F = Fd] { R->Run(F); });
}

void TFileStream::Fill()
{
    ssize_t N = 0;
    int Why = 0;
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
        do
            N = ::read(Fd, Ahead.get(), ReadAheadSize);
        while (N < 0 && errno == EINTR);
        Why = N < 0 ? errno : 0;
    }
    if (N < 0) {
        // The read-ahead thread has ended; a later Read must not wait for it.
        ReadError = Why != 0 ? Why : EIO;
    }
    if (ReadError != 0)
        throw EReadError("Lesefehler: " + SystemErrorText(ReadError));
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
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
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
    struct stat Now {};
    if (::fstat(Fd, &Now) != 0)
        throw EReadError("Lesefehler: " + SystemErrorText(errno));
    if (Now.st_size != Opened.st_size || !SameTime(Now.st_mtim, Opened.st_mtim)
        || !SameTime(Now.st_ctim, Opened.st_ctim))
        throw EReadError("Die Datei wurde während des Lesens verändert");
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
