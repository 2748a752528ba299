// The stand-in's record of the live views: their lengths, which munmap needs
// and Win32 keeps for its callers, readable from a signal handler.
#pragma once

#include <stddef.h>
#include <stdint.h>

// False when the table is full; the view must then not be handed out.
bool RememberView(void* begin, size_t length);

// The length the view was made with, now forgotten; 0 for no live view.
size_t ForgetView(const void* begin);

// The end of the live view that holds the address, 0 for none.
// Async-signal-safe: reads the table without locking or allocating.
uintptr_t LiveViewEnd(uintptr_t address);
