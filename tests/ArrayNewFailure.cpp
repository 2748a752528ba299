// The replaced array allocation functions behind ArrayNewFailure.h.
#include "ArrayNewFailure.h"

#include <cstdlib>
#include <new>

// Calls left until the failing one; 0 means none.
static int g_failArrayNewAt = 0;
static int g_liveArrays = 0;

void FailArrayNewAt(int n)
{
    g_failArrayNewAt = n;
}

int LiveArrays()
{
    return g_liveArrays;
}

void* operator new[](std::size_t size)
{
    // With n = 3, calls one and two leave 2 and 1, call three reaches 0 and throws without
    // counting a block, and later calls succeed.
    if (g_failArrayNewAt > 0 && --g_failArrayNewAt == 0)
        throw std::bad_alloc();
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    ++g_liveArrays;
    return block;
}

void operator delete[](void* block) noexcept
{
    if (block)
        --g_liveArrays;
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    operator delete[](block);
}
