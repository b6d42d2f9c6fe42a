/*
 * Supplies the benchmarks with input: two files of pseudo-random bytes in a temporary directory,
 * and buffers in memory with a routine that hashes them. The first call of Files writes both
 * files, later calls reuse them, and the directory goes when the static instance is destroyed.
 */
#include "BenchFiles.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "FileStream.h"
#include "Ripemd160.h"

namespace {

constexpr std::uint64_t MiB = 1 << 20;
constexpr std::uint64_t GiB = 1 << 30;

} // namespace

TBenchFiles::TBenchFiles()
{
    const char* Tmp = std::getenv("TMPDIR");
    std::string Pattern = std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/wertspiegel-bench-XXXXXX";
    if (!::mkdtemp(Pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    Dir = Pattern;
    Small = Write("small.bin", MiB);
    Large = Write("large.bin", GiB);
}

TBenchFiles::~TBenchFiles()
{
    std::error_code Ignored;
    std::filesystem::remove_all(Dir, Ignored);
}

std::string TBenchFiles::Write(const char* Name, std::uint64_t Size)
{
    const std::string Path = Dir + "/" + Name;
    std::ofstream Out(Path, std::ios::binary);
    std::vector<char> Chunk(MiB);
    // Seeded with the size, so a file has the same content in every run.
    std::mt19937_64 Rng(Size);
    // Whole chunks are written, so Size has to be a multiple of MiB to be met exactly.
    for (std::uint64_t Done = 0; Done < Size; Done += Chunk.size()) {
        for (auto& C : Chunk)
            C = static_cast<char>(Rng());
        Out.write(Chunk.data(), static_cast<std::streamsize>(Chunk.size()));
    }
    if (!Out) {
        std::fprintf(stderr, "cannot write %s\n", Path.c_str());
        std::exit(1);
    }
    return Path;
}

const TBenchFiles& Files()
{
    static const TBenchFiles Instance;
    return Instance;
}

std::vector<std::uint8_t> RandomBytes(std::size_t Size)
{
    std::vector<std::uint8_t> Bytes(Size);
    std::mt19937 Rng(1);
    for (auto& B : Bytes)
        B = static_cast<std::uint8_t>(Rng());
    return Bytes;
}

// Hashes Data over and over until Total is reached; 1 MiB of Data and a Total of 1 GiB make 1024
// passes. Data must not be empty, and its size must be a multiple of ReadBlockSize, as each Update
// takes a full block.
void HashMemory(const std::vector<std::uint8_t>& Data, std::uint64_t Total, std::uint8_t (&Digest)[20])
{
    TDCP_ripemd160 Hash;
    Hash.Init();
    for (std::uint64_t Done = 0; Done < Total; Done += Data.size())
        for (std::size_t At = 0; At < Data.size(); At += ReadBlockSize)
            Hash.Update(Data.data() + At, static_cast<std::uint32_t>(ReadBlockSize));
    Hash.Final(Digest);
}
