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
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstring>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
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

enum class TFileTime { Creation, LastAccess, LastWrite };

// Sets one of the file's times about seven minutes on, as another program may
// while the stream holds the file.
inline void MoveFileTime(const std::string& Path, TFileTime Which)
{
    const HANDLE File = ::CreateFileW(WidePath(Path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return;
    FILETIME Time{};
    ::GetSystemTimeAsFileTime(&Time);
    Time.dwHighDateTime += 1;
    ::SetFileTime(File, Which == TFileTime::Creation ? &Time : nullptr,
                  Which == TFileTime::LastAccess ? &Time : nullptr, Which == TFileTime::LastWrite ? &Time : nullptr);
    ::CloseHandle(File);
}

// Changes the file while the stream holds it. The stream shares nothing, so no
// other program can append; the times are all another program can still set.
inline void ChangeHeldFile(const std::string& Path)
{
    MoveFileTime(Path, TFileTime::LastWrite);
}
#else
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

// Changes the file while the stream holds it: an advisory lock keeps no writer out.
inline void ChangeHeldFile(const std::string& Path)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::app);
    Out << 'x';
}

// A socket bound to Path, which names it in the file system until it is
// removed, also after the descriptor returned is closed; -1 when it fails.
inline int BindSocketAt(const std::string& Path)
{
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Path.c_str(), sizeof Address.sun_path - 1);
    if (Socket >= 0 && ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0)
        return Socket;
    if (Socket >= 0)
        ::close(Socket);
    return -1;
}
#endif

// Whether the thread that marked the probe still runs. The mark lives in that
// thread's own storage, whose destructors have run by the time join() returns;
// the system's own record of a thread (/proc/self/task/<tid>) may outlast the
// join for a moment.
class TThreadEnd {
public:
    // On the thread to watch; again on the same thread changes nothing.
    void Mark()
    {
        thread_local TMarks Marks;
        if (State->exchange(Running) != Running)
            Marks.States.push_back(State);
    }
    bool Started() const { return State->load() != NotStarted; }
    bool Alive() const { return State->load() == Running; }

private:
    enum : int { NotStarted, Running, Ended };
    struct TMarks {
        std::vector<std::shared_ptr<std::atomic<int>>> States;
        ~TMarks()
        {
            for (const auto& S : States)
                S->store(Ended);
        }
    };
    std::shared_ptr<std::atomic<int>> State = std::make_shared<std::atomic<int>>(NotStarted);
};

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
