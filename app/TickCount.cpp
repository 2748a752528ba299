// The clock of a scan's elapsed time: the system's millisecond tick count.
#include "Toolkit.h"

#ifdef _WIN32
#include <windows.h>

std::uint32_t TickCount()
{
    return GetTickCount();
}
#else
#include <chrono>

std::uint32_t TickCount()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
#endif
