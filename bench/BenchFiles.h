#pragma once
// The benchmark's files, written once per run to $TMPDIR (or /tmp) and removed
// at exit: 1 MiB and 1 GiB of pseudo-random bytes; and the engine on bytes in
// memory, which the file benchmarks measure against.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Size pseudo-random bytes, the same on every run.
std::vector<std::uint8_t> RandomBytes(std::size_t Size);

// Total bytes (a multiple of Data's size) through the engine from memory, in the
// pieces the program reads.
void HashMemory(const std::vector<std::uint8_t>& Data, std::uint64_t Total, std::uint8_t (&Digest)[20]);
