#pragma once
// Zeroing that the optimiser may not drop: a memset on a buffer that is never
// read again (a local array, a member in a destructor) is otherwise a dead store.
#include <cstddef>
#include <cstring>

// Tells the compiler that all memory may be read here, so earlier stores stay.
inline void CompilerBarrier(const void* p)
{
#if defined(__GNUC__) || defined(__clang__)
    asm volatile("" : : "r"(p) : "memory");
#else
    // A volatile read of the pointer keeps the stores before it.
    const void* volatile keep = p;
    (void)keep;
#endif
}

// Zeroes an array. The barrier names just this array, so the compiler keeps
// the zeros but may still hold other values in registers across it (the hash
// loop relies on that).
template <class T, std::size_t N>
inline void SecureZero(T (&a)[N])
{
#if defined(__GNUC__) || defined(__clang__)
    std::memset(a, 0, sizeof a);
    asm volatile("" : : "m"(a));
#else
    volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(a);
    for (std::size_t i = 0; i < sizeof a; ++i)
        p[i] = 0;
#endif
}
