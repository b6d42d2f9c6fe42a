#pragma once
// CPU time of the calling thread, user and system: time spent descheduled on a
// busy machine does not count, the kernel's work for our reads does.
#include <time.h>

inline double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
