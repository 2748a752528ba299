// The stand-in's records of live views, which keep each view's length as
// Win32 keeps it for its callers: one for the mappings of files, which the
// SIGBUS handler reads, and one for the private copies of small files.
#pragma once

#include <atomic>
#include <stddef.h>
#include <stdint.h>

// Views up to this length are private copies of their files' bytes; longer
// ones are mappings. Past it copying measured slower than mapping: the C
// library's allocator maps larger blocks by itself, so each copy would
// cost an unmapping all the same.
const size_t kLargestCopiedView = size_t(128) << 10;

// A fixed table, claimed and released with atomics only, so a signal
// handler on any thread can read it while others change it.
class ViewTable {
public:
    // False when the table is full; the view must then not be handed out.
    bool Remember(void* begin, size_t length);

    // The length the view was made with, now forgotten; 0 for no live view.
    size_t Forget(const void* begin);

    // The end of the live view that holds the address, 0 for none.
    // Async-signal-safe: reads the table without locking or allocating.
    uintptr_t EndOf(uintptr_t address) const;

private:
    struct Slot {
        std::atomic<uintptr_t> begin;
        std::atomic<size_t> length;
    };

    // One view per file being scanned, so far more than any number of
    // threads scanning at once.
    static const size_t kSlots = 256;
    Slot slots_[kSlots] = {};
};

extern ViewTable g_mappedViews;
extern ViewTable g_copiedViews;
