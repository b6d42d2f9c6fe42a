// Tests of the hash engine. Ripemd160View is a test-only subclass that exposes
// the protected state; OpenSSL's RIPEMD-160 is the oracle for random messages.
// The low-level RIPEMD-160 calls are deprecated in OpenSSL 3 but are the only
// way to set a context's bit count by hand.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#if WERTSPIEGEL_HAS_OPENSSL
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/ripemd.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Ripemd160.h"

namespace {

using Digest = std::array<std::uint8_t, 20>;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t InitialChain[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                           0xC3D2E1F0};

struct State {
    bool Started = false;
    std::uint32_t BitCountHigh = 0;
    std::uint32_t BitCountLow = 0;
    std::uint32_t BlockFill = 0;
    std::array<std::uint32_t, 5> Chain{};
    std::array<std::uint8_t, 64> Block{};

    bool operator==(const State&) const = default;
    bool IsZero() const { return *this == State{}; }
};

void PrintTo(const State& s, std::ostream* os)
{
    *os << "{Started " << s.Started << ", bits " << s.BitCountHigh << ":" << s.BitCountLow
        << ", fill " << s.BlockFill << ", h0 " << std::hex << s.Chain[0] << std::dec << "}";
}

class Ripemd160View : public TDCP_ripemd160 {
public:
    State Snapshot() const
    {
        State s;
        s.Started = Started;
        s.BitCountHigh = BitCountHigh;
        s.BitCountLow = BitCountLow;
        s.BlockFill = BlockFill;
        std::copy(std::begin(Chain), std::end(Chain), s.Chain.begin());
        std::copy(std::begin(Block), std::end(Block), s.Block.begin());
        return s;
    }

    void SetBitCount(std::uint32_t high, std::uint32_t low)
    {
        BitCountHigh = high;
        BitCountLow = low;
    }

    // Byte ranges of the state inside the object, for looking at it after destruction.
    std::vector<std::pair<std::size_t, std::size_t>> StateRanges() const
    {
        const auto at = [this](const void* p) {
            return static_cast<std::size_t>(static_cast<const char*>(p) -
                                            reinterpret_cast<const char*>(this));
        };
        return {{at(&Started), sizeof Started},           {at(&BitCountHigh), sizeof BitCountHigh},
                {at(&BitCountLow), sizeof BitCountLow},   {at(&BlockFill), sizeof BlockFill},
                {at(Chain), sizeof Chain},                {at(Block), sizeof Block}};
    }
};

std::string Hex(const Digest& d)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Checks the invariants that hold between calls on a started instance.
void ExpectInvariants(const State& s, std::uint64_t bytesAbsorbed)
{
    ASSERT_TRUE(s.Started);
    ASSERT_LT(s.BlockFill, 64u);
    for (std::size_t i = s.BlockFill; i < 64; ++i)
        ASSERT_EQ(s.Block[i], 0) << "Block byte " << i << " after fill " << s.BlockFill;
    ASSERT_EQ((std::uint64_t{s.BitCountHigh} << 32) | s.BitCountLow, bytesAbsorbed * 8);
}

#if WERTSPIEGEL_HAS_OPENSSL
const EVP_MD* OracleMd()
{
    static const EVP_MD* md = [] {
        EVP_MD* found = EVP_MD_fetch(nullptr, "RIPEMD160", nullptr);
        if (found == nullptr && OSSL_PROVIDER_load(nullptr, "legacy") != nullptr)
            found = EVP_MD_fetch(nullptr, "RIPEMD160", nullptr);
        return found;
    }();
    return md;
}

Digest OracleDigest(const Bytes& m)
{
    Digest d{};
    unsigned int len = 0;
    if (EVP_Digest(m.data(), m.size(), d.data(), &len, OracleMd(), nullptr) != 1 || len != 20)
        ADD_FAILURE() << "OpenSSL RIPEMD-160 failed";
    return d;
}
#endif

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Feeds the message in the given piece sizes (the last piece takes the rest),
// alternating Update and UpdateString, checking the invariants after each piece.
Digest FeedInPieces(const Bytes& m, const std::vector<std::size_t>& sizes)
{
    Ripemd160View h;
    h.Init();
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < m.size() || i == 0; ++i) {
        const std::size_t n = std::min(sizes[i % sizes.size()], m.size() - pos);
        if (i % 2 == 0)
            h.Update(m.data() + pos, static_cast<std::uint32_t>(n));
        else
            h.UpdateString({reinterpret_cast<const char*>(m.data()) + pos, n});
        pos += n;
        ExpectInvariants(h.Snapshot(), pos);
    }
    Digest d;
    d.fill(0xCC);
    h.Final(d.data());
    EXPECT_TRUE(h.Snapshot().IsZero());
    return d;
}

Digest FeedAtOnce(const Bytes& m) { return FeedInPieces(m, {m.size()}); }

// The piece sizes that sit on the block boundaries, in a mixed order.
const std::vector<std::size_t> BoundaryPieces = {0, 1, 55, 56, 63, 64, 65, 64, 1, 63, 0, 56, 65, 55};

std::vector<std::size_t> RandomPieces(std::mt19937& rng, std::size_t total)
{
    std::vector<std::size_t> sizes;
    std::uniform_int_distribution<int> kind(0, 3);
    std::size_t sum = 0;
    do {
        std::size_t n = 0;
        switch (kind(rng)) {
        case 0: n = std::uniform_int_distribution<std::size_t>(0, 3)(rng); break;
        case 1: n = std::uniform_int_distribution<std::size_t>(0, 130)(rng); break;
        default: n = std::uniform_int_distribution<std::size_t>(0, 5000)(rng); break;
        }
        sizes.push_back(n);
        sum += n;
    } while (sum < total);
    return sizes;
}

// Every way of feeding a message must give the expected digest.
void ExpectDigestAllWays(const Bytes& m, const std::string& expected, std::mt19937& rng)
{
    EXPECT_EQ(Hex(FeedAtOnce(m)), expected) << "at once";
    EXPECT_EQ(Hex(FeedInPieces(m, BoundaryPieces)), expected) << "boundary pieces";
    EXPECT_EQ(Hex(FeedInPieces(m, RandomPieces(rng, m.size()))), expected) << "random split";
}

struct Vector {
    const char* Name;
    std::string Message;
    const char* Digest;
};

TEST(Ripemd160, PublishedVectorsAllWays)
{
    const Vector vectors[] = {
        {"empty", "", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
        {"a", "a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
        {"abc", "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
        {"message digest", "message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
        {"a..z", "abcdefghijklmnopqrstuvwxyz", "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
        {"56 bytes", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
        {"A..Z a..z 0..9", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "b0e20b6e3116640286ed3a87a5713079b21f5189"},
        {"8 x 1234567890",
         "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
        {"1 million a", std::string(1000000, 'a'), "52783243c1697bdbe16d37f97f68f08325dc1528"},
    };
    std::mt19937 rng(20261215);
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.Name);
        const Bytes m = ToBytes(v.Message);
        ExpectDigestAllWays(m, v.Digest, rng);
#if WERTSPIEGEL_HAS_OPENSSL
        // The random messages below rely on the oracle.
        EXPECT_EQ(Hex(OracleDigest(m)), v.Digest) << "OpenSSL disagrees with the table";
#endif
    }
}

// Cross builds for Windows have no OpenSSL beside them, nor has every machine;
// the table above holds there.
#if WERTSPIEGEL_HAS_OPENSSL
TEST(Ripemd160, RandomMessagesMatchOpenSsl)
{
    ASSERT_NE(OracleMd(), nullptr) << "OpenSSL offers no RIPEMD-160";
    std::mt19937 rng(1215);
    std::uniform_int_distribution<int> byte(0, 255);
    // Half short messages (every padding case many times), half up to 40 KiB.
    std::uniform_int_distribution<std::size_t> shortLen(0, 300);
    std::uniform_int_distribution<std::size_t> longLen(0, 40 * 1024);
    for (int i = 0; i < 3000; ++i) {
        Bytes m(i % 2 == 0 ? shortLen(rng) : longLen(rng));
        for (auto& b : m)
            b = static_cast<std::uint8_t>(byte(rng));
        SCOPED_TRACE("message " + std::to_string(i) + ", " + std::to_string(m.size()) + " bytes");
        ExpectDigestAllWays(m, Hex(OracleDigest(m)), rng);
        if (HasFailure())
            return;
    }
}
#endif

// --- Lifecycle ---------------------------------------------------------------

enum class Op { Init, Update, UpdateEmpty, UpdateString, Final, Wipe };
enum class Outcome { Throws, Fresh, Absorbed, Unchanged, IdleWithDigest, Idle };

const char* Name(Op op)
{
    switch (op) {
    case Op::Init: return "Init";
    case Op::Update: return "Update";
    case Op::UpdateEmpty: return "Update of 0 bytes";
    case Op::UpdateString: return "UpdateString";
    case Op::Final: return "Final";
    case Op::Wipe: return "Wipe";
    }
    return "?";
}

struct LifecycleCase {
    bool StartedBefore;
    Op Operation;
    Outcome Expected;
};

const std::string Prefix(70, 'p'); // fills Block past one compression
const std::string Piece = "abc";

State FreshState()
{
    State s;
    s.Started = true;
    std::copy(std::begin(InitialChain), std::end(InitialChain), s.Chain.begin());
    return s;
}

// Puts h in the wanted state: started with the prefix absorbed, or one of the
// ways of being idle (never started, after Final, after Wipe).
void Prepare(Ripemd160View& h, bool started, int idleWay)
{
    if (started) {
        h.Init();
        h.UpdateString(Prefix);
        return;
    }
    Digest d;
    if (idleWay >= 1) {
        h.Init();
        h.UpdateString(Prefix);
    }
    if (idleWay == 1)
        h.Final(d.data());
    if (idleWay == 2)
        h.Wipe();
}

TEST(Ripemd160, Lifecycle)
{
    const LifecycleCase cases[] = {
        {false, Op::Init, Outcome::Fresh},
        {false, Op::Update, Outcome::Throws},
        {false, Op::UpdateEmpty, Outcome::Throws},
        {false, Op::UpdateString, Outcome::Throws},
        {false, Op::Final, Outcome::Throws},
        {false, Op::Wipe, Outcome::Idle},
        {true, Op::Init, Outcome::Fresh},
        {true, Op::Update, Outcome::Absorbed},
        {true, Op::UpdateEmpty, Outcome::Unchanged},
        {true, Op::UpdateString, Outcome::Absorbed},
        {true, Op::Final, Outcome::IdleWithDigest},
        {true, Op::Wipe, Outcome::Idle},
    };
    Digest prefixDigest{};
    {
        Ripemd160View h;
        h.Init();
        h.UpdateString(Prefix);
        h.Final(prefixDigest.data());
    }
    Ripemd160View withPiece;
    withPiece.Init();
    withPiece.UpdateString(Prefix + Piece);
    const State absorbed = withPiece.Snapshot();

    for (const LifecycleCase& c : cases) {
        for (int idleWay = 0; idleWay < (c.StartedBefore ? 1 : 3); ++idleWay) {
            SCOPED_TRACE(std::string(c.StartedBefore ? "started" : "idle") + " (way " +
                         std::to_string(idleWay) + "), " + Name(c.Operation));
            Ripemd160View h;
            Prepare(h, c.StartedBefore, idleWay);
            const State before = h.Snapshot();
            ASSERT_EQ(before.IsZero(), !c.StartedBefore);

            Digest out;
            out.fill(0xAA);
            const auto run = [&] {
                switch (c.Operation) {
                case Op::Init: h.Init(); break;
                case Op::Update: h.Update(Piece.data(), 3); break;
                case Op::UpdateEmpty: h.Update(nullptr, 0); break;
                case Op::UpdateString: h.UpdateString(Piece); break;
                case Op::Final: h.Final(out.data()); break;
                case Op::Wipe: h.Wipe(); break;
                }
            };

            if (c.Expected == Outcome::Throws) {
                try {
                    run();
                    ADD_FAILURE() << "no exception";
                } catch (const EDCP_hash& e) {
                    EXPECT_STREQ(e.what(), "Hash not initialized");
                }
            } else {
                run();
            }

            const State after = h.Snapshot();
            switch (c.Expected) {
            case Outcome::Throws:
            case Outcome::Unchanged: EXPECT_EQ(after, before); break;
            case Outcome::Fresh: EXPECT_EQ(after, FreshState()); break;
            case Outcome::Absorbed: EXPECT_EQ(after, absorbed); break;
            case Outcome::Idle: EXPECT_TRUE(after.IsZero()); break;
            case Outcome::IdleWithDigest:
                EXPECT_TRUE(after.IsZero());
                EXPECT_EQ(Hex(out), Hex(prefixDigest));
                break;
            }
            if (c.Operation == Op::Final && c.Expected != Outcome::IdleWithDigest) {
                Digest untouched;
                untouched.fill(0xAA);
                EXPECT_EQ(Hex(out), Hex(untouched)) << "digest buffer touched";
            }
        }
    }
}

TEST(Ripemd160, ExceptionIsAnEdcpHashAndAnException)
{
    TDCP_ripemd160 h;
    EXPECT_THROW(h.UpdateString("x"), Exception);
    EXPECT_THROW(h.Update("x", 1), EDCP_hash);
}

TEST(Ripemd160, InitInTheMiddleDiscardsTheDigest)
{
    Ripemd160View h;
    h.Init();
    h.UpdateString(std::string(100, 'z'));
    h.Init();
    h.UpdateString("a");
    Digest d;
    h.Final(d.data());
    EXPECT_EQ(Hex(d), "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe");
}

TEST(Ripemd160, BitCountCarries)
{
    struct {
        std::uint32_t High, Low, Bytes, ExpectedHigh, ExpectedLow;
    } const cases[] = {
        {5, 0xFFFFFFF8u, 1, 6, 0},
        {5, 0xFFFFFFF0u, 1, 5, 0xFFFFFFF8u},
        {5, 0xFFFFFFF0u, 3, 6, 8},
        {0xFFFFFFFFu, 0xFFFFFFF8u, 1, 0, 0}, // 2^64 bits wrap without notice
        // 2^29 + 1 bytes: the high word takes n >> 29 and the carry as well.
        {5, 0xFFFFFFF8u, (1u << 29) + 1, 7, 0},
    };
    // Half a GiB of zeros; calloc takes fresh pages from the system without writing them.
    const std::unique_ptr<void, decltype(&std::free)> zeros(std::calloc((1u << 29) + 1, 1),
                                                            &std::free);
    ASSERT_NE(zeros, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.High) + ":" + std::to_string(c.Low) + " + " +
                     std::to_string(c.Bytes) + " bytes");
        Ripemd160View h;
        h.Init();
        h.SetBitCount(c.High, c.Low);
        h.Update(zeros.get(), c.Bytes);
        EXPECT_EQ(h.Snapshot().BitCountHigh, c.ExpectedHigh);
        EXPECT_EQ(h.Snapshot().BitCountLow, c.ExpectedLow);
    }
}

#if WERTSPIEGEL_HAS_OPENSSL
// Final pads with the bit count as it stands, low word first. OpenSSL's
// low-level context keeps the same two words, so both get the count by hand.
TEST(Ripemd160, FinalWritesTheBitCountLowWordFirst)
{
    const std::pair<std::uint32_t, std::uint32_t> counts[] = {
        {0, 24}, {1, 24}, {0x01020304u, 0x05060708u}, {0xFFFFFFFFu, 0xFFFFFFF8u}};
    for (const auto& [high, low] : counts) {
        SCOPED_TRACE(std::to_string(high) + ":" + std::to_string(low));
        Ripemd160View h;
        h.Init();
        h.Update("abc", 3);
        h.SetBitCount(high, low);
        Digest ours;
        h.Final(ours.data());

        Digest theirs;
        RIPEMD160_CTX ctx;
        RIPEMD160_Init(&ctx);
        RIPEMD160_Update(&ctx, "abc", 3);
        ctx.Nh = high;
        ctx.Nl = low;
        RIPEMD160_Final(theirs.data(), &ctx);
        EXPECT_EQ(Hex(ours), Hex(theirs));
    }
}
#endif

TEST(Ripemd160, IdentityInEveryStateAndAfterAssignment)
{
    Ripemd160View h;
    const TDCP_hash& base = h;
    Digest d;
    const auto steps = std::vector<std::pair<const char*, std::function<void()>>>{
        {"new", [] {}},
        {"started", [&] { h.Init(); }},
        {"mid-digest", [&] { h.UpdateString(std::string(99, 'q')); }},
        {"finished", [&] { h.Final(d.data()); }},
        {"started again", [&] { h.Init(); }},
        {"wiped", [&] { h.Wipe(); }},
        {"assigned", [&] {
             h.SetId(0);
             h.SetAlgorithm("SHA-1");
             h.SetHashSize(256);
         }},
        {"assigned while started", [&] {
             h.Init();
             h.SetId(-1);
             h.SetAlgorithm("");
             h.SetHashSize(0);
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        const State before = h.Snapshot();
        EXPECT_EQ(base.Id(), 10);
        EXPECT_EQ(base.Algorithm(), "RipeMD-160");
        EXPECT_EQ(base.HashSize(), 160);
        EXPECT_EQ(h.Snapshot(), before) << "asking changed the state";
    }
}

TEST(Ripemd160, BaseAnswersNoAlgorithm)
{
    TDCP_hash base;
    EXPECT_EQ(base.Id(), -1);
    EXPECT_EQ(base.Algorithm(), "");
    EXPECT_EQ(base.HashSize(), -1);
    EXPECT_FALSE(base.SelfTest());
    base.Init();
    base.UpdateString("x");
    base.Final(nullptr);
    base.Wipe();
}

TEST(Ripemd160, SelfTestPassesAndLeavesTheInstanceAlone)
{
    Ripemd160View h;
    EXPECT_TRUE(h.SelfTest());
    EXPECT_TRUE(h.Snapshot().IsZero());

    h.Init();
    h.UpdateString("ab");
    const State before = h.Snapshot();
    EXPECT_TRUE(h.SelfTest());
    EXPECT_EQ(h.Snapshot(), before);
    h.UpdateString("c");
    Digest d;
    h.Final(d.data());
    EXPECT_EQ(Hex(d), "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc");
}

// Destroying a started instance leaves zeros where its state was. The object
// lives in a buffer of ours so the bytes can be looked at afterwards; this also
// catches the optimiser dropping the wipe as a dead store.
TEST(Ripemd160, DestructionWipesAStartedInstance)
{
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished first" : "destroyed while started");
        alignas(Ripemd160View) unsigned char storage[sizeof(Ripemd160View)] = {};
        auto* h = new (storage) Ripemd160View;
        const auto ranges = h->StateRanges();
        h->Init();
        h->UpdateString(std::string(100, '\xAB'));
        if (finished) {
            Digest d;
            h->Final(d.data());
        }
        h->~Ripemd160View();
        for (const auto& [offset, size] : ranges)
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(storage[offset + i], 0) << "byte " << i << " of the field at " << offset;
    }
}

} // namespace
