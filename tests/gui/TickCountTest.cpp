// The program's clock on Windows is the system's tick count: its readings go
// forward, and each lies between GetTickCount readings taken around it.
#include <gtest/gtest.h>

#include <cstdint>

#include <windows.h>

#include "Toolkit.h"

namespace {

TEST(TickCount, MovesWithTheSystemsTickCount)
{
    const DWORD before = GetTickCount();
    const std::uint32_t first = TickCount();
    // A clock that stood still would end the test at its time limit.
    std::uint32_t later = first;
    while (later == first) {
        Sleep(1);
        later = TickCount();
    }
    const DWORD after = GetTickCount();

    // Counted from the first reading modulo 2^32, as the dialog counts, so
    // that a wrap of the tick count in between changes nothing.
    const std::uint32_t span = after - before;
    EXPECT_LE(static_cast<std::uint32_t>(first - before), span);
    EXPECT_LT(static_cast<std::uint32_t>(first - before), static_cast<std::uint32_t>(later - before));
    EXPECT_LE(static_cast<std::uint32_t>(later - before), span);
}

}  // namespace
