// The handler's read loop (HashFileStream, the same code ButtonHashClick runs) on
// a 1 GiB file from the page cache, against the engine alone on memory:
//   BM_FileVsMemory  runs both by turns and reports file/memory as "ratio"
//                    (thread CPU time, as the engine benchmark's ratios);
//   BM_PeakMemory    hashes a 1 MiB and a 1 GiB file in forked children and
//                    reports their peak resident sizes and the difference.
// The files go to $TMPDIR (or /tmp) and are removed at exit.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "FileStream.h"
#include "Ripemd160.h"
#include "ThreadClock.h"

namespace {

constexpr std::uint64_t MiB = 1 << 20;
constexpr std::uint64_t GiB = 1 << 30;


// The part of ButtonHashClick between Init and the digest text.
void HashFileLikeTheHandler(const std::string& Path, std::uint8_t (&Digest)[20])
{
    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    std::array<std::uint8_t, ReadBlockSize> Buffer{};
    HashFileStream(Stream, Hash, Buffer);
    Stream.Release();
    Hash.Final(Digest);
}

void BM_FileVsMemory(benchmark::State& State)
{
    const std::string& Path = Files().Large;
    const std::vector<std::uint8_t> Memory = RandomBytes(64 * MiB);
    std::uint8_t Digest[20];
    HashFileLikeTheHandler(Path, Digest); // into the page cache

    double FileTime = 0, MemoryTime = 0;
    for (auto _ : State) {
        double Start = ThreadSeconds();
        HashFileLikeTheHandler(Path, Digest);
        FileTime += ThreadSeconds() - Start;
        benchmark::DoNotOptimize(Digest);
        Start = ThreadSeconds();
        HashMemory(Memory, GiB, Digest);
        MemoryTime += ThreadSeconds() - Start;
        benchmark::DoNotOptimize(Digest);
    }
    const double Bytes = static_cast<double>(GiB) * static_cast<double>(State.iterations());
    State.counters["file_MiBps"] = Bytes / FileTime / MiB;
    State.counters["memory_MiBps"] = Bytes / MemoryTime / MiB;
    State.counters["ratio"] = MemoryTime / FileTime;
}
BENCHMARK(BM_FileVsMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

// Peak resident size (KiB) of a child that hashes Path the handler's way. Both
// children start as copies of this process, so only their difference counts.
long PeakOfChild(const std::string& Path)
{
    const pid_t Child = ::fork();
    if (Child == 0) {
        std::uint8_t Digest[20];
        HashFileLikeTheHandler(Path, Digest);
        ::_exit(Digest[0] == 0 && Digest[1] == 0 ? 3 : 0);
    }
    int Status = 0;
    rusage Usage{};
    if (Child < 0 || ::wait4(Child, &Status, 0, &Usage) != Child || !WIFEXITED(Status))
        return -1;
    return Usage.ru_maxrss;
}

void BM_PeakMemory(benchmark::State& State)
{
    long Small = 0, Large = 0;
    for (auto _ : State) {
        Small = PeakOfChild(Files().Small);
        Large = PeakOfChild(Files().Large);
    }
    State.counters["peak_1MiB_KiB"] = static_cast<double>(Small);
    State.counters["peak_1GiB_KiB"] = static_cast<double>(Large);
    State.counters["growth_KiB"] = static_cast<double>(Large - Small);
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
