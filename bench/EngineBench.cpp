// Throughput of our RIPEMD-160 against OpenSSL's and librhash's on the way the
// program feeds it: a large buffer in 16 KiB Updates. BM_Ratios runs the three
// engines by turns in one benchmark so that their ratios come from the same
// stretch of machine time.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <rhash.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "Ripemd160.h"
#include "ThreadClock.h"

namespace {

constexpr std::size_t BufferSize = 64 << 20;
constexpr std::size_t PieceSize = 16 << 10;

const std::vector<std::uint8_t>& Buffer()
{
    static const std::vector<std::uint8_t> buffer = [] {
        std::vector<std::uint8_t> b(BufferSize);
        std::mt19937 rng(64);
        for (auto& byte : b)
            byte = static_cast<std::uint8_t>(rng());
        return b;
    }();
    return buffer;
}

const EVP_MD* OpenSslMd()
{
    static const EVP_MD* md = [] {
        EVP_MD* found = EVP_MD_fetch(nullptr, "RIPEMD160", nullptr);
        if (found == nullptr && OSSL_PROVIDER_load(nullptr, "legacy") != nullptr)
            found = EVP_MD_fetch(nullptr, "RIPEMD160", nullptr);
        if (found == nullptr) {
            std::fputs("OpenSSL offers no RIPEMD-160\n", stderr);
            std::exit(1);
        }
        return found;
    }();
    return md;
}

void InitRhash()
{
    static const bool done = [] {
        rhash_library_init();
        // librhash may hand some algorithms to OpenSSL; we want its own code.
        rhash_set_openssl_mask(rhash_get_openssl_mask() & ~static_cast<unsigned>(RHASH_RIPEMD160));
        return true;
    }();
    (void)done;
}

using Digest = std::array<std::uint8_t, 20>;

// One engine hashing a whole buffer in 16 KiB pieces, or one short message.
struct Ours {
    TDCP_ripemd160 h;
    Digest Hash(const std::uint8_t* p, std::size_t n, std::size_t piece)
    {
        Digest d;
        h.Init();
        for (std::size_t pos = 0; pos < n; pos += piece)
            h.Update(p + pos, static_cast<std::uint32_t>(std::min(piece, n - pos)));
        h.Final(d.data());
        return d;
    }
};

struct OpenSsl {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    OpenSsl(const OpenSsl&) = delete;
    OpenSsl& operator=(const OpenSsl&) = delete;
    OpenSsl() = default;
    ~OpenSsl() { EVP_MD_CTX_free(ctx); }
    Digest Hash(const std::uint8_t* p, std::size_t n, std::size_t piece)
    {
        Digest d;
        EVP_DigestInit_ex(ctx, OpenSslMd(), nullptr);
        for (std::size_t pos = 0; pos < n; pos += piece)
            EVP_DigestUpdate(ctx, p + pos, std::min(piece, n - pos));
        EVP_DigestFinal_ex(ctx, d.data(), nullptr);
        return d;
    }
};

struct Rhash {
    rhash ctx = (InitRhash(), rhash_init(RHASH_RIPEMD160));
    Rhash(const Rhash&) = delete;
    Rhash& operator=(const Rhash&) = delete;
    Rhash() = default;
    ~Rhash() { rhash_free(ctx); }
    Digest Hash(const std::uint8_t* p, std::size_t n, std::size_t piece)
    {
        Digest d;
        rhash_reset(ctx);
        for (std::size_t pos = 0; pos < n; pos += piece)
            rhash_update(ctx, p + pos, std::min(piece, n - pos));
        rhash_final(ctx, d.data());
        return d;
    }
};

template <class Engine>
void BM_Buffer16K(benchmark::State& state)
{
    const auto& buffer = Buffer();
    Engine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Hash(buffer.data(), buffer.size(), PieceSize));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_Buffer16K<Ours>)->Name("RIPEMD160_64MiB_in_16KiB/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Buffer16K<OpenSsl>)->Name("RIPEMD160_64MiB_in_16KiB/openssl")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Buffer16K<Rhash>)->Name("RIPEMD160_64MiB_in_16KiB/rhash")->Unit(benchmark::kMillisecond);

// Init..Final of one 64-byte message: the fixed cost of a digest (two blocks).
template <class Engine>
void BM_Short64(benchmark::State& state)
{
    const auto& buffer = Buffer();
    Engine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Hash(buffer.data(), 64, 64));
    state.SetBytesProcessed(state.iterations() * 64);
}
BENCHMARK(BM_Short64<Ours>)->Name("RIPEMD160_64B_Init_to_Final/ours");
BENCHMARK(BM_Short64<OpenSsl>)->Name("RIPEMD160_64B_Init_to_Final/openssl");
BENCHMARK(BM_Short64<Rhash>)->Name("RIPEMD160_64B_Init_to_Final/rhash");

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The three engines by turns, in a rotating order, on the same 64 MiB buffer;
// reports each one's MB/s of thread CPU time (medians over the rounds) and our
// speed relative to the other two, per round and then the median.
void BM_Ratios(benchmark::State& state)
{
    const auto& buffer = Buffer();
    Ours ours;
    OpenSsl openssl;
    Rhash rh;
    std::vector<double> oursSec, opensslSec, rhashSec, vsRhash, vsOpenSsl;
    int round = 0;
    for (auto _ : state) {
        double seconds[3] = {};
        Digest digests[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (k + round) % 3;
            const double start = ThreadSeconds();
            switch (which) {
            case 0: digests[0] = ours.Hash(buffer.data(), buffer.size(), PieceSize); break;
            case 1: digests[1] = openssl.Hash(buffer.data(), buffer.size(), PieceSize); break;
            default: digests[2] = rh.Hash(buffer.data(), buffer.size(), PieceSize); break;
            }
            seconds[which] = ThreadSeconds() - start;
        }
        if (digests[0] != digests[1] || digests[0] != digests[2])
            state.SkipWithError("the engines disagree on the digest");
        oursSec.push_back(seconds[0]);
        opensslSec.push_back(seconds[1]);
        rhashSec.push_back(seconds[2]);
        vsOpenSsl.push_back(seconds[1] / seconds[0]);
        vsRhash.push_back(seconds[2] / seconds[0]);
        ++round;
    }
    const double megabytes = static_cast<double>(buffer.size()) / 1e6;
    state.counters["ours_MB/s"] = megabytes / Median(oursSec);
    state.counters["openssl_MB/s"] = megabytes / Median(opensslSec);
    state.counters["rhash_MB/s"] = megabytes / Median(rhashSec);
    state.counters["ours/rhash"] = Median(vsRhash);
    state.counters["ours/openssl"] = Median(vsOpenSsl);
}
BENCHMARK(BM_Ratios)->Name("RIPEMD160_64MiB_in_16KiB/ratios")->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
