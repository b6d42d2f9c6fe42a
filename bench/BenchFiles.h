#pragma once
// The benchmark's files, written once per run to $TMPDIR (or /tmp) and removed
// at exit: 1 MiB and 1 GiB of pseudo-random bytes.
#include <cstdint>
#include <string>

class TBenchFiles {
public:
    TBenchFiles();
    ~TBenchFiles();
    TBenchFiles(const TBenchFiles&) = delete;
    TBenchFiles& operator=(const TBenchFiles&) = delete;

    std::string Small, Large;

private:
    std::string Write(const char* Name, std::uint64_t Size);
    std::string Dir;
};

const TBenchFiles& Files();
