// The dialog's tick count in the GUI tests.
#include "TestClock.h"

#include "Toolkit.h"

namespace {

std::uint32_t g_ticks = 0;

}  // namespace

std::uint32_t TickCount()
{
    return g_ticks;
}

void SetTickCount(std::uint32_t ticks)
{
    g_ticks = ticks;
}
