// RIPEMD-160 (ISO/IEC 10118-3). Compress is written for speed: the two lines
// run interleaved step by step so that the CPU overlaps their dependency
// chains, and each step keeps everything that does not depend on the newest
// word off the chain.
#include "Ripemd160.h"

#include <bit>
#include <cstring>

#include "Wipe.h"

namespace {

using u32 = std::uint32_t;

#if defined(__GNUC__) || defined(__clang__)
#define WS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define WS_INLINE __forceinline
#else
#define WS_INLINE inline
#endif

// Marks the part of a step's sum that does not wait for the newest word. The
// empty asm makes it a value of its own; otherwise compilers re-associate the
// sum and add the constant or the message word after f, on the chain.
WS_INLINE u32 Early(u32 v)
{
#if defined(__GNUC__) || defined(__clang__)
    asm("" : "+r"(v));
#endif
    return v;
}

WS_INLINE u32 LoadLE32(const std::uint8_t* p)
{
    u32 v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return v;
}

WS_INLINE void StoreLE32(std::uint8_t* p, u32 v)
{
    if constexpr (std::endian::native == std::endian::big)
        v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    std::memcpy(p, &v, sizeof v);
}

// One step: a = rotl(a + f(b, c, d) + x + k, s) + e; c = rotl(c, 10).
// b is the word the previous step produced and so the only late input: each
// function is written so that as little as possible waits for it.

// f1 = b ^ c ^ d
WS_INLINE void F1(u32& a, u32 b, u32& c, u32 d, u32 e, u32 x, u32 k, int s)
{
    a = std::rotl(Early(a + x + k) + (b ^ (c ^ d)), s) + e;
    c = std::rotl(c, 10);
}

// f2 = (b & c) | (~b & d), as the equivalent d ^ (b & (c ^ d)): one operation
// fewer than the sum of the two disjoint terms, and just as short after b.
WS_INLINE void F2(u32& a, u32 b, u32& c, u32 d, u32 e, u32 x, u32 k, int s)
{
    a = std::rotl(Early(a + x + k) + (d ^ (b & (c ^ d))), s) + e;
    c = std::rotl(c, 10);
}

// f3 = (b | ~c) ^ d; ~c is ready before b.
WS_INLINE void F3(u32& a, u32 b, u32& c, u32 d, u32 e, u32 x, u32 k, int s)
{
    a = std::rotl(Early(a + x + k) + ((b | ~c) ^ d), s) + e;
    c = std::rotl(c, 10);
}

// f4 = (b & d) | (c & ~d); the two terms share no bit, so | is +, and c & ~d
// joins the early sum while b & d is the only part that waits for b.
WS_INLINE void F4(u32& a, u32 b, u32& c, u32 d, u32 e, u32 x, u32 k, int s)
{
    a = std::rotl(Early(a + x + k + (c & ~d)) + (b & d), s) + e;
    c = std::rotl(c, 10);
}

// f5 = b ^ (c | ~d); c | ~d is ready before b.
WS_INLINE void F5(u32& a, u32 b, u32& c, u32 d, u32 e, u32 x, u32 k, int s)
{
    a = std::rotl(Early(a + x + k) + (b ^ (c | ~d)), s) + e;
    c = std::rotl(c, 10);
}

// Keeps the compiler from taking values in a from registers: the next read
// of a really loads it.
template <class T, std::size_t N>
WS_INLINE void ReloadFromMemory(T (&a)[N])
{
#if defined(__GNUC__) || defined(__clang__)
    asm volatile("" : "+m"(a));
#else
    (void)a;
#endif
}

// The additive constants, one for each round of 16 steps, named as in the
// algorithm's description: K for the left line, K' for the right one. Apart
// from the zeros, the integer parts of 2^30 times the square roots (left) and
// cube roots (right) of 2, 3, 5 and 7.
constexpr u32 K0 = 0x00000000, K1 = 0x5A827999, K2 = 0x6ED9EBA1, K3 = 0x8F1BBCDC, K4 = 0xA953FD4E;
constexpr u32 K0Prime = 0x50A28BE6, K1Prime = 0x5C4DD124, K2Prime = 0x6D703EF3, K3Prime = 0x7A6D76E9,
              K4Prime = 0x00000000;

// The compression function on one block. h and chain hold the same chaining
// value: the steps start from h, which Update's loop keeps in registers from
// one block to the next, and the closing sum reads the old value back from
// chain, so that it need not occupy registers through the 160 steps. Both
// receive the new value.
WS_INLINE void CompressBlock(u32 (&h)[5], u32 (&chain)[5], std::uint8_t (&block)[64])
{
    u32 X[16];
    // clang-format off
    X[ 0] = LoadLE32(block +  0); X[ 1] = LoadLE32(block +  4); X[ 2] = LoadLE32(block +  8); X[ 3] = LoadLE32(block + 12);
    X[ 4] = LoadLE32(block + 16); X[ 5] = LoadLE32(block + 20); X[ 6] = LoadLE32(block + 24); X[ 7] = LoadLE32(block + 28);
    X[ 8] = LoadLE32(block + 32); X[ 9] = LoadLE32(block + 36); X[10] = LoadLE32(block + 40); X[11] = LoadLE32(block + 44);
    X[12] = LoadLE32(block + 48); X[13] = LoadLE32(block + 52); X[14] = LoadLE32(block + 56); X[15] = LoadLE32(block + 60);
    // clang-format on
    // Each step loads its word from X when it needs it; held in registers,
    // the sixteen words would crowd out the working variables.
    ReloadFromMemory(X);

    u32 al = h[0], bl = h[1], cl = h[2], dl = h[3], el = h[4];
    u32 ar = al, br = bl, cr = cl, dr = dl, er = el;

    // Each row is one step of the left line and the same step of the right
    // line: message word, additive constant, rotation.
    // clang-format off
    // Round 1: left f1, right f5
    F1(al, bl, cl, dl, el, X[ 0], K0, 11);  F5(ar, br, cr, dr, er, X[ 5], K0Prime,  8);
    F1(el, al, bl, cl, dl, X[ 1], K0, 14);  F5(er, ar, br, cr, dr, X[14], K0Prime,  9);
    F1(dl, el, al, bl, cl, X[ 2], K0, 15);  F5(dr, er, ar, br, cr, X[ 7], K0Prime,  9);
    F1(cl, dl, el, al, bl, X[ 3], K0, 12);  F5(cr, dr, er, ar, br, X[ 0], K0Prime, 11);
    F1(bl, cl, dl, el, al, X[ 4], K0,  5);  F5(br, cr, dr, er, ar, X[ 9], K0Prime, 13);
    F1(al, bl, cl, dl, el, X[ 5], K0,  8);  F5(ar, br, cr, dr, er, X[ 2], K0Prime, 15);
    F1(el, al, bl, cl, dl, X[ 6], K0,  7);  F5(er, ar, br, cr, dr, X[11], K0Prime, 15);
    F1(dl, el, al, bl, cl, X[ 7], K0,  9);  F5(dr, er, ar, br, cr, X[ 4], K0Prime,  5);
    F1(cl, dl, el, al, bl, X[ 8], K0, 11);  F5(cr, dr, er, ar, br, X[13], K0Prime,  7);
    F1(bl, cl, dl, el, al, X[ 9], K0, 13);  F5(br, cr, dr, er, ar, X[ 6], K0Prime,  7);
    F1(al, bl, cl, dl, el, X[10], K0, 14);  F5(ar, br, cr, dr, er, X[15], K0Prime,  8);
    F1(el, al, bl, cl, dl, X[11], K0, 15);  F5(er, ar, br, cr, dr, X[ 8], K0Prime, 11);
    F1(dl, el, al, bl, cl, X[12], K0,  6);  F5(dr, er, ar, br, cr, X[ 1], K0Prime, 14);
    F1(cl, dl, el, al, bl, X[13], K0,  7);  F5(cr, dr, er, ar, br, X[10], K0Prime, 14);
    F1(bl, cl, dl, el, al, X[14], K0,  9);  F5(br, cr, dr, er, ar, X[ 3], K0Prime, 12);
    F1(al, bl, cl, dl, el, X[15], K0,  8);  F5(ar, br, cr, dr, er, X[12], K0Prime,  6);
    // Round 2: left f2, right f4
    F2(el, al, bl, cl, dl, X[ 7], K1,  7);  F4(er, ar, br, cr, dr, X[ 6], K1Prime,  9);
    F2(dl, el, al, bl, cl, X[ 4], K1,  6);  F4(dr, er, ar, br, cr, X[11], K1Prime, 13);
    F2(cl, dl, el, al, bl, X[13], K1,  8);  F4(cr, dr, er, ar, br, X[ 3], K1Prime, 15);
    F2(bl, cl, dl, el, al, X[ 1], K1, 13);  F4(br, cr, dr, er, ar, X[ 7], K1Prime,  7);
    F2(al, bl, cl, dl, el, X[10], K1, 11);  F4(ar, br, cr, dr, er, X[ 0], K1Prime, 12);
    F2(el, al, bl, cl, dl, X[ 6], K1,  9);  F4(er, ar, br, cr, dr, X[13], K1Prime,  8);
    F2(dl, el, al, bl, cl, X[15], K1,  7);  F4(dr, er, ar, br, cr, X[ 5], K1Prime,  9);
    F2(cl, dl, el, al, bl, X[ 3], K1, 15);  F4(cr, dr, er, ar, br, X[10], K1Prime, 11);
    F2(bl, cl, dl, el, al, X[12], K1,  7);  F4(br, cr, dr, er, ar, X[14], K1Prime,  7);
    F2(al, bl, cl, dl, el, X[ 0], K1, 12);  F4(ar, br, cr, dr, er, X[15], K1Prime,  7);
    F2(el, al, bl, cl, dl, X[ 9], K1, 15);  F4(er, ar, br, cr, dr, X[ 8], K1Prime, 12);
    F2(dl, el, al, bl, cl, X[ 5], K1,  9);  F4(dr, er, ar, br, cr, X[12], K1Prime,  7);
    F2(cl, dl, el, al, bl, X[ 2], K1, 11);  F4(cr, dr, er, ar, br, X[ 4], K1Prime,  6);
    F2(bl, cl, dl, el, al, X[14], K1,  7);  F4(br, cr, dr, er, ar, X[ 9], K1Prime, 15);
    F2(al, bl, cl, dl, el, X[11], K1, 13);  F4(ar, br, cr, dr, er, X[ 1], K1Prime, 13);
    F2(el, al, bl, cl, dl, X[ 8], K1, 12);  F4(er, ar, br, cr, dr, X[ 2], K1Prime, 11);
    // Round 3: left f3, right f3
    F3(dl, el, al, bl, cl, X[ 3], K2, 11);  F3(dr, er, ar, br, cr, X[15], K2Prime,  9);
    F3(cl, dl, el, al, bl, X[10], K2, 13);  F3(cr, dr, er, ar, br, X[ 5], K2Prime,  7);
    F3(bl, cl, dl, el, al, X[14], K2,  6);  F3(br, cr, dr, er, ar, X[ 1], K2Prime, 15);
    F3(al, bl, cl, dl, el, X[ 4], K2,  7);  F3(ar, br, cr, dr, er, X[ 3], K2Prime, 11);
    F3(el, al, bl, cl, dl, X[ 9], K2, 14);  F3(er, ar, br, cr, dr, X[ 7], K2Prime,  8);
    F3(dl, el, al, bl, cl, X[15], K2,  9);  F3(dr, er, ar, br, cr, X[14], K2Prime,  6);
    F3(cl, dl, el, al, bl, X[ 8], K2, 13);  F3(cr, dr, er, ar, br, X[ 6], K2Prime,  6);
    F3(bl, cl, dl, el, al, X[ 1], K2, 15);  F3(br, cr, dr, er, ar, X[ 9], K2Prime, 14);
    F3(al, bl, cl, dl, el, X[ 2], K2, 14);  F3(ar, br, cr, dr, er, X[11], K2Prime, 12);
    F3(el, al, bl, cl, dl, X[ 7], K2,  8);  F3(er, ar, br, cr, dr, X[ 8], K2Prime, 13);
    F3(dl, el, al, bl, cl, X[ 0], K2, 13);  F3(dr, er, ar, br, cr, X[12], K2Prime,  5);
    F3(cl, dl, el, al, bl, X[ 6], K2,  6);  F3(cr, dr, er, ar, br, X[ 2], K2Prime, 14);
    F3(bl, cl, dl, el, al, X[13], K2,  5);  F3(br, cr, dr, er, ar, X[10], K2Prime, 13);
    F3(al, bl, cl, dl, el, X[11], K2, 12);  F3(ar, br, cr, dr, er, X[ 0], K2Prime, 13);
    F3(el, al, bl, cl, dl, X[ 5], K2,  7);  F3(er, ar, br, cr, dr, X[ 4], K2Prime,  7);
    F3(dl, el, al, bl, cl, X[12], K2,  5);  F3(dr, er, ar, br, cr, X[13], K2Prime,  5);
    // Round 4: left f4, right f2
    F4(cl, dl, el, al, bl, X[ 1], K3, 11);  F2(cr, dr, er, ar, br, X[ 8], K3Prime, 15);
    F4(bl, cl, dl, el, al, X[ 9], K3, 12);  F2(br, cr, dr, er, ar, X[ 6], K3Prime,  5);
    F4(al, bl, cl, dl, el, X[11], K3, 14);  F2(ar, br, cr, dr, er, X[ 4], K3Prime,  8);
    F4(el, al, bl, cl, dl, X[10], K3, 15);  F2(er, ar, br, cr, dr, X[ 1], K3Prime, 11);
    F4(dl, el, al, bl, cl, X[ 0], K3, 14);  F2(dr, er, ar, br, cr, X[ 3], K3Prime, 14);
    F4(cl, dl, el, al, bl, X[ 8], K3, 15);  F2(cr, dr, er, ar, br, X[11], K3Prime, 14);
    F4(bl, cl, dl, el, al, X[12], K3,  9);  F2(br, cr, dr, er, ar, X[15], K3Prime,  6);
    F4(al, bl, cl, dl, el, X[ 4], K3,  8);  F2(ar, br, cr, dr, er, X[ 0], K3Prime, 14);
    F4(el, al, bl, cl, dl, X[13], K3,  9);  F2(er, ar, br, cr, dr, X[ 5], K3Prime,  6);
    F4(dl, el, al, bl, cl, X[ 3], K3, 14);  F2(dr, er, ar, br, cr, X[12], K3Prime,  9);
    F4(cl, dl, el, al, bl, X[ 7], K3,  5);  F2(cr, dr, er, ar, br, X[ 2], K3Prime, 12);
    F4(bl, cl, dl, el, al, X[15], K3,  6);  F2(br, cr, dr, er, ar, X[13], K3Prime,  9);
    F4(al, bl, cl, dl, el, X[14], K3,  8);  F2(ar, br, cr, dr, er, X[ 9], K3Prime, 12);
    F4(el, al, bl, cl, dl, X[ 5], K3,  6);  F2(er, ar, br, cr, dr, X[ 7], K3Prime,  5);
    F4(dl, el, al, bl, cl, X[ 6], K3,  5);  F2(dr, er, ar, br, cr, X[10], K3Prime, 15);
    F4(cl, dl, el, al, bl, X[ 2], K3, 12);  F2(cr, dr, er, ar, br, X[14], K3Prime,  8);
    // Round 5: left f5, right f1
    F5(bl, cl, dl, el, al, X[ 4], K4,  9);  F1(br, cr, dr, er, ar, X[12], K4Prime,  8);
    F5(al, bl, cl, dl, el, X[ 0], K4, 15);  F1(ar, br, cr, dr, er, X[15], K4Prime,  5);
    F5(el, al, bl, cl, dl, X[ 5], K4,  5);  F1(er, ar, br, cr, dr, X[10], K4Prime, 12);
    F5(dl, el, al, bl, cl, X[ 9], K4, 11);  F1(dr, er, ar, br, cr, X[ 4], K4Prime,  9);
    F5(cl, dl, el, al, bl, X[ 7], K4,  6);  F1(cr, dr, er, ar, br, X[ 1], K4Prime, 12);
    F5(bl, cl, dl, el, al, X[12], K4,  8);  F1(br, cr, dr, er, ar, X[ 5], K4Prime,  5);
    F5(al, bl, cl, dl, el, X[ 2], K4, 13);  F1(ar, br, cr, dr, er, X[ 8], K4Prime, 14);
    F5(el, al, bl, cl, dl, X[10], K4, 12);  F1(er, ar, br, cr, dr, X[ 7], K4Prime,  6);
    F5(dl, el, al, bl, cl, X[14], K4,  5);  F1(dr, er, ar, br, cr, X[ 6], K4Prime,  8);
    F5(cl, dl, el, al, bl, X[ 1], K4, 12);  F1(cr, dr, er, ar, br, X[ 2], K4Prime, 13);
    F5(bl, cl, dl, el, al, X[ 3], K4, 13);  F1(br, cr, dr, er, ar, X[13], K4Prime,  6);
    F5(al, bl, cl, dl, el, X[ 8], K4, 14);  F1(ar, br, cr, dr, er, X[14], K4Prime,  5);
    F5(el, al, bl, cl, dl, X[11], K4, 11);  F1(er, ar, br, cr, dr, X[ 0], K4Prime, 15);
    F5(dl, el, al, bl, cl, X[ 6], K4,  8);  F1(dr, er, ar, br, cr, X[ 3], K4Prime, 13);
    F5(cl, dl, el, al, bl, X[15], K4,  5);  F1(cr, dr, er, ar, br, X[ 9], K4Prime, 11);
    F5(bl, cl, dl, el, al, X[13], K4,  6);  F1(br, cr, dr, er, ar, X[11], K4Prime, 11);
    // clang-format on

    h[0] = chain[1] + cl + dr;
    h[1] = chain[2] + dl + er;
    h[2] = chain[3] + el + ar;
    h[3] = chain[4] + al + br;
    h[4] = chain[0] + bl + cr;
    chain[0] = h[0];
    chain[1] = h[1];
    chain[2] = h[2];
    chain[3] = h[3];
    chain[4] = h[4];
    // The next block's closing sum must read these back from memory.
    ReloadFromMemory(chain);

    SecureZero(X);
    SecureZero(block);
}

constexpr u32 InitialChain[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

constexpr std::uint8_t DigestOfA[20] = {
    0x0b, 0xdc, 0x9d, 0x2d, 0x25, 0x6b, 0x3e, 0xe9, 0xda, 0xae,
    0x34, 0x7b, 0xe6, 0xf4, 0xdc, 0x83, 0x5a, 0x46, 0x7f, 0xfe};
constexpr std::uint8_t DigestOfAlphabet[20] = {
    0xf7, 0x1c, 0x27, 0x10, 0x9c, 0x69, 0x2c, 0x1b, 0x56, 0xbb,
    0xdc, 0xeb, 0x5b, 0x9d, 0x28, 0x65, 0xb3, 0x70, 0x8d, 0xbc};

} // namespace

TDCP_ripemd160::~TDCP_ripemd160()
{
    // The base destructor can only reach its own Wipe, so the state is cleared here.
    if (Started)
        TDCP_ripemd160::Wipe();
}

std::int32_t TDCP_ripemd160::GetId() const { return 10; }

std::string TDCP_ripemd160::GetAlgorithm() const { return "RipeMD-160"; }

std::int32_t TDCP_ripemd160::GetHashSize() const { return 160; }

bool TDCP_ripemd160::SelfTest() const
{
    std::uint8_t digest[20];
    TDCP_ripemd160 probe;
    probe.Init();
    probe.UpdateString("a");
    probe.Final(digest);
    const bool first = std::memcmp(digest, DigestOfA, sizeof digest) == 0;
    probe.Init();
    probe.UpdateString("abcdefghijklmnopqrstuvwxyz");
    probe.Final(digest);
    const bool second = std::memcmp(digest, DigestOfAlphabet, sizeof digest) == 0;
    return first && second;
}

void TDCP_ripemd160::Init()
{
    Wipe();
    std::memcpy(Chain, InitialChain, sizeof Chain);
    Started = true;
}

void TDCP_ripemd160::Wipe()
{
    BitCountHigh = 0;
    BitCountLow = 0;
    BlockFill = 0;
    SecureZero(Block);
    SecureZero(Chain);
    Started = false;
    CompilerBarrier(this);
}

void TDCP_ripemd160::Update(const void* Buffer, std::uint32_t Size)
{
    if (!Started)
        throw EDCP_hash("Hash not initialized");

    const std::uint32_t lowPart = Size << 3;
    BitCountHigh += Size >> 29;
    BitCountLow += lowPart;
    if (lowPart > BitCountLow)
        ++BitCountHigh;

    if (Size == 0)
        return; // may come with a null buffer, which memcpy must not see
    auto* src = static_cast<const std::uint8_t*>(Buffer);
    if (BlockFill > 0) {
        const std::uint32_t room = 64 - BlockFill;
        if (room > Size) {
            std::memcpy(Block + BlockFill, src, Size);
            BlockFill += Size;
            return;
        }
        std::memcpy(Block + BlockFill, src, room);
        src += room;
        Size -= room;
        Compress();
    }
    if (Size >= 64) {
        // Whole blocks straight from the caller's buffer, one copy each.
        u32 h[5] = {Chain[0], Chain[1], Chain[2], Chain[3], Chain[4]};
        do {
            // Copied 8 bytes at a time: the steps read the block back right
            // away in 4-byte words, and forwarding those from 16-byte vector
            // stores measured slower.
            for (int i = 0; i < 64; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, src + i, 8);
                std::memcpy(Block + i, &word, 8);
            }
            CompressBlock(h, Chain, Block);
            src += 64;
            Size -= 64;
        } while (Size >= 64);
    }
    if (Size > 0) {
        std::memcpy(Block, src, Size);
        BlockFill = Size;
    }
}

void TDCP_ripemd160::Final(void* Digest)
{
    if (!Started)
        throw EDCP_hash("Hash not initialized");

    // Block holds zeros after the gathered bytes, so only the marker is stored.
    Block[BlockFill] = 0x80;
    if (BlockFill >= 56)
        Compress();
    StoreLE32(Block + 56, BitCountLow);
    StoreLE32(Block + 60, BitCountHigh);
    Compress();

    auto* out = static_cast<std::uint8_t*>(Digest);
    for (int i = 0; i < 5; ++i)
        StoreLE32(out + 4 * i, Chain[i]);
    Wipe();
}

void TDCP_ripemd160::Compress()
{
    u32 h[5] = {Chain[0], Chain[1], Chain[2], Chain[3], Chain[4]};
    CompressBlock(h, Chain, Block);
    BlockFill = 0;
}
