#pragma once
// Qt-free probes for the file-stream, job and window tests, so that the
// ThreadSanitizer build (without Qt) shares them: whether a file is locked,
// whether a thread still runs, and an engine that records its Update sizes.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Ripemd160.h"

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

// Whether the thread with this id still runs in this process.
inline bool ThreadAlive(pid_t Id)
{
    return Id != 0 && std::filesystem::exists("/proc/self/task/" + std::to_string(Id));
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
