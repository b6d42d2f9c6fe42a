// The engine's throughput without Google Benchmark, so that the same source
// builds for Windows too: the Windows build under Wine and the native build
// hash the same 64 MiB in 16 KiB Updates, and their figures are compared in one
// run (docs/windows.md, "The engine's speed under Wine"). Prints the digest, to
// show both saw the same bytes.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Ripemd160.h"

int main(int argc, char** argv)
{
    const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    constexpr std::size_t Size = 64 << 20, Piece = 16 << 10;
    std::vector<std::uint8_t> Data(Size);
    std::mt19937 Random(64);
    for (auto& Byte : Data)
        Byte = static_cast<std::uint8_t>(Random());

    std::uint8_t Digest[20] = {};
    double Best = 0;
    for (int Round = 0; Round < Rounds; ++Round) {
        const auto Start = std::chrono::steady_clock::now();
        TDCP_ripemd160 Hash;
        Hash.Init();
        for (std::size_t At = 0; At < Size; At += Piece)
            Hash.Update(Data.data() + At, static_cast<std::uint32_t>(Piece));
        Hash.Final(Digest);
        const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;
        Best = std::max(Best, static_cast<double>(Size) / (1 << 20) / Took.count());
    }
    for (const std::uint8_t Byte : Digest)
        std::printf("%02X", Byte);
    std::printf(" %.1f MiB/s (best of %d)\n", Best, Rounds);
    return 0;
}
