// The address list's allocations: each released once, and a failed one
// leaves the list as it was.
#include "ArrayNewFailure.h"
#include "EmailExtractor.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

bool AddText(CEmailExtractor& list, const std::string& text)
{
    return list.Add(text.data(), static_cast<int>(text.size()));
}

TEST(AddressList, DestructionReleasesEverythingOnce)
{
    int live = LiveArrays();
    {
        CEmailExtractor list;
        for (int i = 0; i < 600; ++i)
            AddText(list, "a" + std::to_string(i) + "@x.com");
        list.Empty();
        AddText(list, "b@x.com");
    }
    EXPECT_EQ(LiveArrays(), live);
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
        int live = LiveArrays();

        FailArrayNewAt(failing);
        EXPECT_THROW(AddText(list, "new@x.com"), std::bad_alloc);
        FailArrayNewAt(0);

        EXPECT_EQ(list.m_emailCount, 512);
        EXPECT_EQ(list.m_emailCapacity, 512);
        EXPECT_EQ(list.m_emails, array);
        EXPECT_EQ(LiveArrays(), live);
        EXPECT_STREQ(list.m_emails[511], "a511@x.com");
        EXPECT_TRUE(AddText(list, "new@x.com"));
    }
}

} // namespace
