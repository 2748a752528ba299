// The tables of live views.
#include "views.h"

static_assert(std::atomic<uintptr_t>::is_always_lock_free
              && std::atomic<size_t>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

// Zero-initialised before any code runs, so a signal handler may read them
// at any time.
ViewTable g_mappedViews;
ViewTable g_copiedViews;

bool ViewTable::Remember(void* begin, size_t length)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(begin);
    for (Slot& slot : slots_) {
        uintptr_t free = 0;
        // The length goes in after the claim, so a reader never sees the
        // begin with another view's length; until then the view covers nothing.
        if (slot.begin.compare_exchange_strong(free, address)) {
            slot.length.store(length);
            return true;
        }
    }
    return false;
}

size_t ViewTable::Forget(const void* begin)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(begin);
    if (address == 0)
        return 0;
    for (Slot& slot : slots_) {
        if (slot.begin.load() == address) {
            const size_t length = slot.length.exchange(0);
            slot.begin.store(0);
            return length;
        }
    }
    return 0;
}

uintptr_t ViewTable::EndOf(uintptr_t address) const
{
    for (const Slot& slot : slots_) {
        const uintptr_t begin = slot.begin.load();
        const size_t length = slot.length.load();
        // A slot released and claimed again between the two loads would
        // pair one view's begin with another's length.
        if (begin != 0 && slot.begin.load() == begin && address >= begin
            && address - begin < length)
            return begin + length;
    }
    return 0;
}
