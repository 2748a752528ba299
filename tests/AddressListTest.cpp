// The address list: duplicate test, growth by 512, Empty, Save and the state
// left by a failed allocation.
#include "EmailExtractor.h"
#include "TestFiles.h"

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

TEST(AddressList, NewObjectIsEmptyAndEmptyChangesNothing)
{
    CEmailExtractor list;
    EXPECT_EQ(list.m_emails, nullptr);
    EXPECT_EQ(list.m_emailCount, 0);
    EXPECT_EQ(list.m_emailCapacity, 0);
    list.Empty();
    EXPECT_EQ(list.m_emails, nullptr);
    EXPECT_EQ(list.m_emailCapacity, 0);
}

TEST(AddressList, DuplicateTestIgnoresAsciiCaseAndRefusesPrefixes)
{
    struct Case {
        const char* name;
        std::vector<std::string> offered;
        std::vector<bool> results;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"same address in other case", {"Ann@Ex.com", "ann@ex.COM"}, {true, false}, {"Ann@Ex.com"}},
        {"longer first keeps prefix out", {"abcde", "ABCD"}, {true, false}, {"abcde"}},
        {"shorter first lets longer in", {"abcd", "abcde"}, {true, true}, {"abcd", "abcde"}},
        {"bytes from 0x80 are not folded", {"a\xC9@x.com", "a\xE9@x.com"}, {true, true},
         {"a\xC9@x.com", "a\xE9@x.com"}},
        {"empty text into empty list", {""}, {true}, {""}},
        {"empty text refused by any address", {"a@b.cd", ""}, {true, false}, {"a@b.cd"}},
        {"NUL in text ends the comparison", {"ab", std::string("AB\0cd", 5)}, {true, false}, {"ab"}},
        {"NUL in text is stored up to it", {"abx", std::string("ab\0cd", 5)}, {true, true},
         {"abx", "ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEmailExtractor list;
        for (size_t i = 0; i < c.offered.size(); ++i)
            EXPECT_EQ(AddText(list, c.offered[i]), c.results[i]) << "offer " << i;
        EXPECT_EQ(Addresses(list), c.stored);
    }
}

TEST(AddressList, ReadsExactlyLengthBytes)
{
    CEmailExtractor list;
    const char text[] = "abc@de.fgXXXX";
    EXPECT_TRUE(list.Add(text, 9));
    EXPECT_STREQ(list.m_emails[0], "abc@de.fg");
}

TEST(AddressList, GrowsInStepsOf512AndKeepsPointers)
{
    CEmailExtractor list;
    for (int i = 0; i < 512; ++i)
        ASSERT_TRUE(AddText(list, "a" + std::to_string(i) + "@x.com"));
    EXPECT_EQ(list.m_emailCapacity, 512);
    std::vector<char*> before(list.m_emails, list.m_emails + 512);

    ASSERT_TRUE(AddText(list, "z@x.com"));
    EXPECT_EQ(list.m_emailCapacity, 1024);
    EXPECT_EQ(std::vector<char*>(list.m_emails, list.m_emails + 512), before);
}

TEST(AddressList, EmptyKeepsTheArrayForTheRefill)
{
    CEmailExtractor list;
    for (int i = 0; i < 700; ++i)
        AddText(list, "a" + std::to_string(i) + "@x.com");
    char** array = list.m_emails;
    list.Empty();
    list.Empty();
    EXPECT_EQ(list.m_emailCount, 0);
    EXPECT_EQ(list.m_emailCapacity, 1024);
    EXPECT_EQ(list.m_emails, array);

    for (int i = 0; i < 1024; ++i)
        AddText(list, "b" + std::to_string(i) + "@x.com");
    EXPECT_EQ(list.m_emails, array);
    AddText(list, "c@x.com");
    EXPECT_EQ(list.m_emailCapacity, 1536);
    EXPECT_EQ(list.m_emailCount, 1025);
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

TEST(AddressList, SaveWritesEachAddressAndSeparator)
{
    TempDir dir;
    struct Case {
        const char* separator;
        std::string bytes;
    };
    const Case cases[] = {
        {"\r\n", "abc\r\nde\r\n"},
        {"", "abcde"},
        {nullptr, "abcde"},
    };
    for (const Case& c : cases) {
        CEmailExtractor list;
        AddText(list, "abc");
        AddText(list, "de");
        std::string file = dir / "list.txt";
        WriteBytes(file, std::string(100, 'x'));
        EXPECT_EQ(list.Save(file.c_str(), c.separator), 2);
        EXPECT_EQ(ReadBytes(file), c.bytes);
        EXPECT_EQ(Addresses(list), (std::vector<std::string>{"abc", "de"}));
    }
}

TEST(AddressList, SaveOfEmptyListAndToAMissingFolder)
{
    TempDir dir;
    CEmailExtractor list;
    EXPECT_EQ(list.Save((dir / "empty.txt").c_str(), ";"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "empty.txt"));
    EXPECT_EQ(ReadBytes(dir / "empty.txt"), "");
    EXPECT_EQ(list.m_emails, nullptr);

    AddText(list, "a@b.cd");
    EXPECT_EQ(list.Save((dir / "missing/list.txt").c_str(), ";"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
