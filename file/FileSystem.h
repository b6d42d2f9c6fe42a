#pragma once
// The system's side of TFileStream, one implementation per system
// (FileSystemPosix.cpp, FileSystemWindows.cpp), chosen by the build.
#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
using TFileHandle = void*; // HANDLE
inline const TFileHandle NoFileHandle = reinterpret_cast<TFileHandle>(static_cast<std::intptr_t>(-1));
using TSystemError = unsigned long; // GetLastError
#else
using TFileHandle = int;
inline constexpr TFileHandle NoFileHandle = -1;
using TSystemError = int; // errno
#endif

// What must stay the same from the open to the end of the reading.
struct TFileStamp {
    std::uint64_t Size = 0;
    std::int64_t Modified = 0; // in the system's own units
    std::int64_t Changed = 0;  // the inode's change time where the system has one
    bool operator==(const TFileStamp&) const = default;
};

// Opens the regular file Path for reading and holds it so that no other
// program writes it until CloseFile; fills Stamp. Throws EFOpenError with
// the German message that names DisplayPath. Path is UTF-8 on every system
// (on POSIX any bytes the system takes); each system's part hands it to the
// system in the system's own form.
TFileHandle OpenFileExclusive(const std::string& Path, const std::string& DisplayPath, TFileStamp& Stamp);

// Reads up to Size bytes: the count, 0 at the end, or -1 with Error set.
std::int64_t ReadFileSome(TFileHandle File, void* Buffer, std::size_t Size, TSystemError& Error);

// The file's stamp now; throws EReadError when the system cannot tell.
TFileStamp StampOf(TFileHandle File);

void CloseFile(TFileHandle File) noexcept;

// The error a failed read reports when the system gave none.
TSystemError GenericReadError() noexcept;

// A thread as another thread names it to cancel the read it waits in: on
// Windows a handle (CancelSynchronousIo); nullptr where the system has no way
// to cancel a read of a file on a disk.
using TReaderThread = void*;
// The calling thread; CloseReaderThread gives it back.
TReaderThread ThisReaderThread() noexcept;
void CloseReaderThread(TReaderThread Reader) noexcept;
// Makes the read that Reader waits in, if any, fail with CancelledReadError().
void CancelReadOf(TReaderThread Reader) noexcept;
// The error of a cancelled read.
TSystemError CancelledReadError() noexcept;

// The system's description of Error in the user's language, without the closing
// full stop and line break that some descriptions carry.
std::string SystemErrorText(TSystemError Error);

#ifdef _WIN32
// Path as the system's calls get it: made absolute (against the current folder
// for a relative one) and written as an extended-length path, \\?\C:\… or
// \\?\UNC\server\share\…, which Windows opens past 260 characters without the
// machine's long-path switch. Extended paths and devices (\\.\…) stay as they
// are; so does a path that the system cannot make absolute. The user is shown
// the path as given, never this one.
std::wstring ExtendedLengthPath(const std::wstring& Path);

struct _BY_HANDLE_FILE_INFORMATION;
// The stamp out of what the system reports of an open file: its size and last
// write, not the creation and access times, which change no content.
TFileStamp StampFrom(const _BY_HANDLE_FILE_INFORMATION& Info);
#endif
