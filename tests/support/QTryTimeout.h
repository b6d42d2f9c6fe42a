#pragma once
// Qt 6.7 and 6.8 (Debian 13 has 6.8.2): QTRY_COMPARE, QTRY_VERIFY and their
// kin narrow the 64-bit count of their chrono timeout to int inside the macro,
// so -Wconversion reports every use in the tests' code. The same macro
// with the narrowing said keeps -Wconversion on for the tests' own
// conversions. Forced into the window tests on those versions only
// (tests/support/CMakeLists.txt).
#include <QTest>

#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0) && QT_VERSION < QT_VERSION_CHECK(6, 9, 0)
#ifndef QTRY_IMPL
#error "QTRY_IMPL is gone from qtestcase.h: see whether this Qt still narrows its timeout"
#endif
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeoutAsGiven) \
    const auto qt_test_timeoutAsMs = [&] { \
        using namespace std::chrono_literals; \
        return std::chrono::milliseconds{timeoutAsGiven}; \
    }(); \
    const int qt_test_step = static_cast<int>( \
        qt_test_timeoutAsMs.count() < 350 ? qt_test_timeoutAsMs.count() / 7 + 1 : 50); \
    const int qt_test_timeoutValue = static_cast<int>(qt_test_timeoutAsMs.count()); \
    { QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step) } \
    QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, qt_test_step)
#endif
