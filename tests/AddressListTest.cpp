// The address list: duplicate test, growth by 512, Empty and Save.
#include "EmailExtractor.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hands Add the string's bytes and its full length, so a NUL inside the text reaches Add as part
// of it; the NUL cases below rely on this.
bool AddText(CEmailExtractor& list, const std::string& text)
{
    return list.Add(text.data(), static_cast<int>(text.size()));
}

// A new list holds no array, and Empty on it allocates none, so clearing an unused list costs
// nothing.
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

// Each case offers texts in order to a fresh list. The expectations show the rule: an offer is
// refused when its first length bytes match the start of a stored address with ASCII letters
// folded, stopping early only where both reach a NUL. So "abx" then "ab", NUL, "cd" differ at the
// third byte, x against NUL, and "ab" is stored; an empty offer compares no bytes and is refused
// once anything is stored.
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

// The 513th address grows the array from 512 to 1024 slots; the first 512 string pointers are the
// same afterwards, so growth moves the pointers, not the strings.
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

// 700 addresses need 1024 slots. Empty, even twice, only zeroes the count, and a refill of 1024
// reuses the same array; the 1025th grows it by one step of 512 to 1536, not by doubling.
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

// Each run overwrites a 100-byte file, so anything left of it would show. The separator follows
// every address, the last included, and an empty or null one joins them with nothing; Save returns
// the count written and leaves the list as it was.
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

// An empty list still creates an empty file and allocates no array. Into a missing folder, Save
// returns the list's one address all the same, and creates no folder.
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
