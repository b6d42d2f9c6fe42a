// The file stream's system part on Windows: the file is opened with no sharing,
// so no other program can write (or read) it until the close; anything that is
// not a file on a disk is refused. Names arrive as UTF-8 and go to the system
// as UTF-16 extended-length paths, so that names outside the ANSI code page and
// paths past 260 characters work.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <limits>

#include "FileStream.h"
#include "FileSystem.h"
#include "PathKind.h"
#include "FileTexts.h"

namespace {

std::wstring Wide(const std::string& Text)
{
    if (Text.empty())
        return {};
    const int Length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(),
                                             static_cast<int>(Text.size()), nullptr, 0);
    if (Length <= 0)
        return {};
    std::wstring Result(static_cast<std::size_t>(Length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), static_cast<int>(Text.size()),
                          Result.data(), Length);
    return Result;
}

std::string Utf8(const wchar_t* Text, int Length)
{
    const int Size = ::WideCharToMultiByte(CP_UTF8, 0, Text, Length, nullptr, 0, nullptr, nullptr);
    if (Size <= 0)
        return {};
    std::string Result(static_cast<std::size_t>(Size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, Text, Length, Result.data(), Size, nullptr, nullptr);
    return Result;
}

// What an open file's handle and attributes show, for the stream's check; the
// command line, which opens nothing, has only the attributes and passes
// FILE_TYPE_DISK.
TPathKind KindOf(DWORD Type, DWORD Attributes)
{
    if (Type == FILE_TYPE_PIPE)
        return TPathKind::Pipe;
    if (Type == FILE_TYPE_CHAR)
        return TPathKind::Device;
    if (Type != FILE_TYPE_DISK)
        return TPathKind::Other;
    if (Attributes & FILE_ATTRIBUTE_DIRECTORY)
        return TPathKind::Directory;
    if (Attributes & FILE_ATTRIBUTE_DEVICE)
        return TPathKind::Device;
    return TPathKind::File;
}

std::string ErrorReason(DWORD Error)
{
    return Error == ERROR_SHARING_VIOLATION || Error == ERROR_LOCK_VIOLATION ? PathKindText(TPathKind::InUse)
                                                                             : SystemErrorText(Error);
}

bool StartsWith(const std::wstring& Text, const wchar_t* Start)
{
    return Text.rfind(Start, 0) == 0;
}

} // namespace

TFileStamp StampFrom(const BY_HANDLE_FILE_INFORMATION& Info)
{
    TFileStamp Stamp;
    Stamp.Size = (std::uint64_t{Info.nFileSizeHigh} << 32) | Info.nFileSizeLow;
    Stamp.Modified = static_cast<std::int64_t>((std::uint64_t{Info.ftLastWriteTime.dwHighDateTime} << 32)
                                               | Info.ftLastWriteTime.dwLowDateTime);
    return Stamp;
}

std::wstring ExtendedLengthPath(const std::wstring& Path)
{
    // \\?\ is taken literally, with neither "/" nor ".." resolved: it must be
    // written so already. \??\ is the same in the system's own spelling.
    if (Path.empty() || StartsWith(Path, L"\\\\?\\") || StartsWith(Path, L"\\??\\")
        || StartsWith(Path, L"\\\\.\\") || Path.find(L'\0') != std::wstring::npos)
        return Path;
    // Lexical only: resolves "/", "." and "..", a relative path against the
    // current folder, and device names such as NUL into \\.\NUL.
    const DWORD Needed = ::GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
    if (Needed == 0)
        return Path;
    std::wstring Full(Needed, L'\0');
    const DWORD Length = ::GetFullPathNameW(Path.c_str(), Needed, Full.data(), nullptr);
    if (Length == 0 || Length >= Needed)
        return Path;
    Full.resize(Length);
    if (StartsWith(Full, L"\\\\?\\") || StartsWith(Full, L"\\\\.\\"))
        return Full;
    if (StartsWith(Full, L"\\\\"))
        return L"\\\\?\\UNC\\" + Full.substr(2);
    if (Full.size() >= 3 && Full[1] == L':' && Full[2] == L'\\')
        return L"\\\\?\\" + Full;
    return Full;
}

std::string SystemErrorText(TSystemError Error)
{
    wchar_t* Buffer = nullptr;
    // The user's language, as the system offers it; the program's German texts
    // stand around it.
    const DWORD Length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        Error, 0, reinterpret_cast<wchar_t*>(&Buffer), 0, nullptr);
    std::string Text;
    if (Length > 0 && Buffer)
        Text = Utf8(Buffer, static_cast<int>(Length));
    if (Buffer)
        ::LocalFree(Buffer);
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r' || Text.back() == '.' || Text.back() == ' '))
        Text.pop_back();
    if (Text.empty())
        Text = UnnamedSystemErrorText(Error);
    return Text;
}

TSystemError GenericReadError() noexcept
{
    return ERROR_READ_FAULT;
}

TReaderThread ThisReaderThread() noexcept
{
    // CancelSynchronousIo needs THREAD_TERMINATE on the thread's handle.
    return ::OpenThread(THREAD_TERMINATE, FALSE, ::GetCurrentThreadId());
}

void CloseReaderThread(TReaderThread Reader) noexcept
{
    if (Reader)
        ::CloseHandle(Reader);
}

void CancelReadOf(TReaderThread Reader) noexcept
{
    // ERROR_NOT_FOUND where the thread waits in no read (yet): the caller's
    // flag covers a read that has not begun.
    if (Reader)
        ::CancelSynchronousIo(Reader);
}

TSystemError CancelledReadError() noexcept
{
    return ERROR_OPERATION_ABORTED;
}

TFileHandle OpenFileExclusive(const std::string& Path, const std::string& DisplayPath, TFileStamp& Stamp)
{
    const std::wstring Name = ExtendedLengthPath(Wide(Path));
    if (Name.empty() && !Path.empty())
        throw EFOpenError(OpenErrorText(DisplayPath, SystemErrorText(ERROR_NO_UNICODE_TRANSLATION)));
    // BACKUP_SEMANTICS opens a directory too, so that it is refused in our words
    // below instead of with "access denied". It grants no rights beyond the
    // caller's unless the caller holds the backup privilege, and only reads are asked for.
    const HANDLE File = ::CreateFileW(Name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr);
    if (File == INVALID_HANDLE_VALUE)
        throw EFOpenError(OpenErrorText(DisplayPath, ErrorReason(::GetLastError())));
    // Closes the file again and reports Why as the open error.
    const auto Refuse = [&](const std::string& Why) {
        ::CloseHandle(File);
        throw EFOpenError(OpenErrorText(DisplayPath, Why));
    };
    const DWORD Type = ::GetFileType(File);
    if (Type != FILE_TYPE_DISK)
        Refuse(PathKindText(KindOf(Type, 0)));
    BY_HANDLE_FILE_INFORMATION Info{};
    if (!::GetFileInformationByHandle(File, &Info))
        Refuse(SystemErrorText(::GetLastError()));
    if (const TPathKind Kind = KindOf(Type, Info.dwFileAttributes); Kind != TPathKind::File)
        Refuse(PathKindText(Kind));
    Stamp = StampFrom(Info);
    return File;
}

TPathKind KindOfPath(const std::string& Path, TSystemError& Error)
{
    // Extended-length, as the stream opens it: past 260 characters too.
    const std::wstring Name = ExtendedLengthPath(Wide(Path));
    if (Name.empty() && !Path.empty()) {
        Error = ERROR_NO_UNICODE_TRANSLATION;
        return TPathKind::Unchecked;
    }
    const DWORD Attributes = ::GetFileAttributesW(Name.c_str());
    if (Attributes != INVALID_FILE_ATTRIBUTES)
        return KindOf(FILE_TYPE_DISK, Attributes);
    Error = ::GetLastError();
    switch (Error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return TPathKind::Missing;
    case ERROR_ACCESS_DENIED:
        return TPathKind::FolderDenied;
    default:
        return TPathKind::Unchecked;
    }
}

std::int64_t ReadFileSome(TFileHandle File, void* Buffer, std::size_t Size, TSystemError& Error)
{
    const DWORD Ask = static_cast<DWORD>(std::min<std::size_t>(Size, std::numeric_limits<DWORD>::max()));
    DWORD Got = 0;
    if (!::ReadFile(File, Buffer, Ask, &Got, nullptr)) {
        Error = ::GetLastError();
        return -1;
    }
    Error = 0;
    return Got;
}

TFileStamp StampOf(TFileHandle File)
{
    BY_HANDLE_FILE_INFORMATION Info{};
    if (!::GetFileInformationByHandle(File, &Info))
        throw EReadError(ReadErrorText(SystemErrorText(::GetLastError())));
    return StampFrom(Info);
}

void CloseFile(TFileHandle File) noexcept
{
    ::CloseHandle(File);
}
