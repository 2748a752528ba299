// The clock that the dialog reads in the GUI tests, in place of the
// system's: it stands still unless a test sets it, so the elapsed seconds a
// scan shows do not depend on how fast the machine is.
#pragma once

#include <cstdint>

void SetTickCount(std::uint32_t ticks);
