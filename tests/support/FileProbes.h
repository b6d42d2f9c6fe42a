#pragma once
// Qt-free probes for the file-stream, job and window tests, so that the
// ThreadSanitizer build (without Qt) and the Windows build share them: whether
// a file is held, whether a thread still runs, how another program changes a
// held file, and an engine that records its Update sizes.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Ripemd160.h"

// Length repeatable bytes whose period (251) no block size divides.
inline std::vector<std::uint8_t> TestPattern(std::size_t Length)
{
    std::vector<std::uint8_t> Data(Length);
    for (std::size_t I = 0; I < Length; ++I)
        Data[I] = static_cast<std::uint8_t>((I * 131 + 7) % 251);
    return Data;
}

// The engine alone on the bytes in memory.
inline std::vector<std::uint8_t> EngineDigestOf(const std::vector<std::uint8_t>& Data)
{
    TDCP_ripemd160 Hash;
    Hash.Init();
    Hash.Update(Data.data(), static_cast<std::uint32_t>(Data.size()));
    std::vector<std::uint8_t> Digest(20);
    Hash.Final(Digest.data());
    return Digest;
}

#ifdef _WIN32
using TThreadId = DWORD;

inline std::wstring WidePath(const std::string& Utf8)
{
    return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end())).wstring();
}

// True when nobody else holds Path open: an open without sharing succeeds.
inline bool LockIsFree(const std::string& Path)
{
    const HANDLE File = ::CreateFileW(WidePath(Path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(File);
    return true;
}

inline TThreadId CurrentThreadId()
{
    return ::GetCurrentThreadId();
}

// Whether the thread with this id still runs.
inline bool ThreadAlive(TThreadId Id)
{
    if (Id == 0)
        return false;
    const HANDLE Thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, Id);
    if (!Thread)
        return false;
    DWORD Code = 0;
    const bool Alive = ::GetExitCodeThread(Thread, &Code) && Code == STILL_ACTIVE;
    ::CloseHandle(Thread);
    return Alive;
}

// Changes the file while the stream holds it. The stream shares nothing, so no
// other program can append; the times are all another program can still set.
inline void ChangeHeldFile(const std::string& Path)
{
    const HANDLE File = ::CreateFileW(WidePath(Path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return;
    FILETIME Time{};
    ::GetSystemTimeAsFileTime(&Time);
    Time.dwHighDateTime += 1; // about seven minutes on
    ::SetFileTime(File, nullptr, nullptr, &Time);
    ::CloseHandle(File);
}
#else
using TThreadId = pid_t;

// True when nobody else holds an flock on Path.
inline bool LockIsFree(const std::string& Path)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    const bool Free = ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
    ::close(Fd);
    return Free;
}

inline TThreadId CurrentThreadId()
{
    return ::gettid();
}

// Whether the thread with this id still runs in this process.
inline bool ThreadAlive(TThreadId Id)
{
    return Id != 0 && std::filesystem::exists("/proc/self/task/" + std::to_string(Id));
}

// Changes the file while the stream holds it: an advisory lock keeps no writer out.
inline void ChangeHeldFile(const std::string& Path)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::app);
    Out << 'x';
}
#endif

// A new, empty folder for one test under the system's temporary folder, named
// in UTF-8.
inline std::string MakeTestDir(const std::string& Prefix)
{
    std::random_device Seed;
    const std::filesystem::path Base = std::filesystem::temp_directory_path();
    for (;;) {
        const std::filesystem::path Dir = Base / (Prefix + std::to_string(Seed()));
        if (std::filesystem::create_directory(Dir)) {
            const std::u8string Name = Dir.u8string();
            return std::string(Name.begin(), Name.end());
        }
    }
}

// Records the size of every Update and still computes the digest.
class TRecordingHash : public TDCP_ripemd160 {
public:
    void Update(const void* Buffer, std::uint32_t Size) override
    {
        Sizes.push_back(Size);
        TDCP_ripemd160::Update(Buffer, Size);
    }
    std::vector<std::uint32_t> Sizes;
};
