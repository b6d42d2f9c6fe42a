// The file stream's system part on Linux with glibc (GNU strerror_r). There is no
// "no sharing" open mode: the file is opened read-only and non-blocking (a FIFO
// or device can neither hang the open nor be read forever), anything that is
// not a regular file is refused, and an exclusive advisory flock is held until
// the close. Since an advisory lock does not keep other writers out, the stamp
// carries the change time as well. Names go to the system as the bytes they
// arrive in: UTF-8, as Qt writes names on Linux.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileStream.h"
#include "FileSystem.h"
#include "PathKind.h"
#include "FileTexts.h"

namespace {

// What the stream's check and the command line's both see in a file's mode.
TPathKind KindOf(mode_t Mode)
{
    if (S_ISREG(Mode))
        return TPathKind::File;
    if (S_ISDIR(Mode))
        return TPathKind::Directory;
    if (S_ISFIFO(Mode))
        return TPathKind::Pipe;
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return TPathKind::Device;
    if (S_ISSOCK(Mode))
        return TPathKind::Socket;
    return TPathKind::Other;
}

std::int64_t Nanoseconds(const timespec& Time)
{
    return static_cast<std::int64_t>(Time.tv_sec) * 1000000000 + Time.tv_nsec;
}

TFileStamp StampFrom(const struct stat& Status)
{
    return {static_cast<std::uint64_t>(Status.st_size), Nanoseconds(Status.st_mtim), Nanoseconds(Status.st_ctim)};
}

} // namespace

std::string SystemErrorText(TSystemError Error)
{
    char Buffer[256];
    // GNU strerror_r: follows LC_MESSAGES, which the application set from the user's locale.
    std::string Text = strerror_r(Error, Buffer, sizeof Buffer);
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r' || Text.back() == '.'))
        Text.pop_back();
    return Text;
}

TSystemError GenericReadError() noexcept
{
    return EIO;
}

// A read of a regular file is not cancelled here: the stream's own flag stops
// the reads that have not begun.
TReaderThread ThisReaderThread() noexcept
{
    return nullptr;
}

void CloseReaderThread(TReaderThread) noexcept {}

void CancelReadOf(TReaderThread) noexcept {}

TSystemError CancelledReadError() noexcept
{
    return ECANCELED;
}

TFileHandle OpenFileExclusive(const std::string& Path, const std::string& DisplayPath, TFileStamp& Stamp)
{
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0)
        throw EFOpenError(OpenErrorText(DisplayPath, SystemErrorText(errno)));
    // Closes the file again and reports Why as the open error. Why is built
    // before the close, so errno is still the failed call's.
    const auto Refuse = [&](const std::string& Why) {
        ::close(Fd);
        throw EFOpenError(OpenErrorText(DisplayPath, Why));
    };
    struct stat Status {};
    if (::fstat(Fd, &Status) != 0)
        Refuse(SystemErrorText(errno));
    if (const TPathKind Kind = KindOf(Status.st_mode); Kind != TPathKind::File)
        Refuse(PathKindText(Kind));
    // Non-blocking was for the open only. Reads of a regular file wait for the
    // disk; open(2) warns that a later kernel may honour the flag there too.
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags < 0 || ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0)
        Refuse(SystemErrorText(errno));
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0)
        Refuse(errno == EWOULDBLOCK ? PathKindText(TPathKind::InUse) : SystemErrorText(errno));
    Stamp = StampFrom(Status);
    return Fd;
}

TPathKind KindOfPath(const std::string& Path, TSystemError& Error)
{
    struct stat Status {};
    if (::stat(Path.c_str(), &Status) == 0)
        return KindOf(Status.st_mode);
    Error = errno;
    if (Error == ENOENT || Error == ENOTDIR)
        return TPathKind::Missing;
    if (Error == EACCES)
        return TPathKind::FolderDenied;
    return TPathKind::Unchecked;
}

std::int64_t ReadFileSome(TFileHandle File, void* Buffer, std::size_t Size, TSystemError& Error)
{
    ssize_t N = 0;
    do
        N = ::read(File, Buffer, Size);
    while (N < 0 && errno == EINTR);
    Error = N < 0 ? errno : 0;
    return N;
}

TFileStamp StampOf(TFileHandle File)
{
    struct stat Now {};
    if (::fstat(File, &Now) != 0)
        throw EReadError(ReadErrorText(SystemErrorText(errno)));
    return StampFrom(Now);
}

void CloseFile(TFileHandle File) noexcept
{
    ::close(File);
}
