// The address list's allocations: each released once, and a failed one
// leaves the list as it was. A replaced operator new[] reaches the library
// only where program and library share one set of symbols, so not on Windows.
#include "EmailExtractor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

// Array allocations pass through here so a test can make the n-th one fail.
static int g_failArrayNewAt = 0;
static int g_liveArrays = 0;

void* operator new[](std::size_t size)
{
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

namespace {

bool AddText(CEmailExtractor& list, const std::string& text)
{
    return list.Add(text.data(), static_cast<int>(text.size()));
}

TEST(AddressList, DestructionReleasesEverythingOnce)
{
    int live = g_liveArrays;
    {
        CEmailExtractor list;
        for (int i = 0; i < 600; ++i)
            AddText(list, "a" + std::to_string(i) + "@x.com");
        list.Empty();
        AddText(list, "b@x.com");
    }
    EXPECT_EQ(g_liveArrays, live);
}

TEST(AddressList, FailedAllocationLeavesTheListAsItWas)
{
    // Offers at a full array: the copy is the first array allocation, the
    // larger array the second.
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing == 1 ? "copy fails" : "array fails");
        CEmailExtractor list;
        for (int i = 0; i < 512; ++i)
            AddText(list, "a" + std::to_string(i) + "@x.com");
        char** array = list.m_emails;
        int live = g_liveArrays;

        g_failArrayNewAt = failing;
        EXPECT_THROW(AddText(list, "new@x.com"), std::bad_alloc);
        g_failArrayNewAt = 0;

        EXPECT_EQ(list.m_emailCount, 512);
        EXPECT_EQ(list.m_emailCapacity, 512);
        EXPECT_EQ(list.m_emails, array);
        EXPECT_EQ(g_liveArrays, live);
        EXPECT_STREQ(list.m_emails[511], "a511@x.com");
        EXPECT_TRUE(AddText(list, "new@x.com"));
    }
}

} // namespace
