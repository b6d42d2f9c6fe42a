#pragma once
// Zeroing that the optimiser may not drop: a memset on a buffer that is never
// read again (a local array, a member in a destructor) is otherwise a dead store.
#include <cstddef>
#include <cstring>

// Tells the compiler that the memory behind p may be read, so earlier stores stay.
inline void CompilerBarrier(const void* p)
{
#if defined(__GNUC__) || defined(__clang__)
    asm volatile("" : : "r"(p) : "memory");
#else
    // A volatile read of the pointer keeps MSVC from treating the stores as dead.
    const void* volatile keep = p;
    (void)keep;
#endif
}

inline void SecureZero(void* p, std::size_t n)
{
    std::memset(p, 0, n);
    CompilerBarrier(p);
}
