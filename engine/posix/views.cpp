// A fixed table of live views, claimed and released with atomics only, so a
// signal handler on any thread can read it while others change it.
#include "views.h"

#include <atomic>

namespace {

struct ViewSlot {
    std::atomic<uintptr_t> begin;
    std::atomic<size_t> length;
};

// One view per file being scanned, so far more than any number of threads
// scanning at once.
const size_t kMaxLiveViews = 256;
ViewSlot g_views[kMaxLiveViews];

static_assert(std::atomic<uintptr_t>::is_always_lock_free
              && std::atomic<size_t>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

} // namespace

bool RememberView(void* begin, size_t length)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(begin);
    for (ViewSlot& slot : g_views) {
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

size_t ForgetView(const void* begin)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(begin);
    if (address == 0)
        return 0;
    for (ViewSlot& slot : g_views) {
        if (slot.begin.load() == address) {
            const size_t length = slot.length.exchange(0);
            slot.begin.store(0);
            return length;
        }
    }
    return 0;
}

uintptr_t LiveViewEnd(uintptr_t address)
{
    for (const ViewSlot& slot : g_views) {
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
