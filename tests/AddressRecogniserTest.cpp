// The address recogniser: one table of buffers, what each stores and what
// SearchBuffer reports for it.
#include "EmailExtractor.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::string;

// One buffer and the addresses it should store, in order, and so the count SearchBuffer should
// return for it.
struct Case {
    const char* name;
    string bytes;
    std::vector<string> stored;
};

// The punctuation bytes the local part accepts besides letters, digits and dots; one case checks
// them all in a single address.
const string kAllPunctuation = "!#$%&'*+-=?^_`{|}~";

const Case kCases[] = {
    // Bounds and resumption
    {"address fills the whole buffer", "a@bc.de", {"a@bc.de"}},
    {"at sign at byte 0 is never examined", "@ab.cd@ef.gh", {"ab.cd@ef.gh"}},
    {"second at sign after an address", "a@bc.de@fg.hi", {"a@bc.de"}},
    {"failed domain's stop byte not examined", "a@b@cd.ef", {}},
    {"two at signs in a row", "a@@bc.de", {}},
    {"given-back hyphens then at sign", "x@ab.cd--@ef.gh", {"x@ab.cd", "ab.cd--@ef.gh"}},
    {"comma, blank and NUL separate", string("a@bc.de,b@bc.de c@bc.de\0d@bc.de", 31),
     {"a@bc.de", "b@bc.de", "c@bc.de", "d@bc.de"}},
    // Domain
    {"two labels of two letters", "mail ab@cd.ef now", {"ab@cd.ef"}},
    {"many labels", "ab@cd.ef.gh.ij.kl", {"ab@cd.ef.gh.ij.kl"}},
    {"last label of four", "ab@cd.info", {"ab@cd.info"}},
    {"last label of five", "ab@cd.ef.museu", {}},
    {"last label begins with a digit", "ab@cd.2ef", {}},
    {"last label letter then digits", "ab@cd.e12", {"ab@cd.e12"}},
    {"first label of digits", "ab@123.com", {"ab@123.com"}},
    {"one-byte first label", "ab@c.de", {}},
    {"one-byte middle label", "ab@cd.e.fg", {}},
    {"one-byte last label", "ab@cd.e", {}},
    {"two dots in the domain", "ab@cd..ef", {}},
    {"address then dot at end", "ab@cd.ef.", {}},
    {"address then dot and blank", "ab@cd.ef. x", {}},
    {"address then dot and one letter", "ab@cd.ef.g", {}},
    {"dot then a further label", "ab@cd.ef.gh", {"ab@cd.ef.gh"}},
    {"dot then five letters", "ab@cd.ef.ghijk", {}},
    {"hyphen inside a label", "ab@c-d.ef", {"ab@c-d.ef"}},
    {"label begins with a hyphen", "ab@-cd.ef", {}},
    {"trailing hyphens at the end", "ab@cd.ef--", {"ab@cd.ef"}},
    {"trailing hyphens before a blank", "ab@cd.ef-- x", {"ab@cd.ef"}},
    {"trailing hyphens leave one byte", "ab@cd.e-", {}},
    {"label with hyphens would be too long", "ab@cd.efg---", {"ab@cd.efg"}},
    {"hyphens then a letter count", "ab@cd.ef--g", {}},
    {"first label ends in hyphen then dot", "ab@cd-.ef", {}},
    {"second of three ends in hyphen then dot", "ab@cd.ef-.gh", {"ab@cd.ef"}},
    {"low line after the domain", "ab@cd.ef_x", {"ab@cd.ef"}},
    {"low line in the first label", "ab@c_d.ef", {}},
    {"byte 0x80 after the domain", "ab@cd.ef\x80", {"ab@cd.ef"}},
    {"byte 0xE9 inside a label", "ab@cd\xE9x.ef", {}},
    {"capitals stay capitals", "AB@CD.EF", {"AB@CD.EF"}},
    {"UTF-16 text", string("a\0@\0b\0c\0.\0d\0e\0", 14), {}},
    // Local part
    {"every punctuation byte", "x " + kAllPunctuation + "aZ9@cd.ef", {kAllPunctuation + "aZ9@cd.ef"}},
    {"one digit", "1@cd.ef", {"1@cd.ef"}},
    {"runs joined by dots", "first.middle.last@cd.ef", {"first.middle.last@cd.ef"}},
    {"dot before the at sign", "ab.@cd.ef", {}},
    {"two dots in a row", "a..b@cd.ef", {}},
    {"dot at byte 0", ".ab@cd.ef", {}},
    {"dot after a blank", "x .ab@cd.ef", {}},
    {"dot after a colon", "x:.ab@cd.ef", {}},
    {"solidus ends the local part", "a/b@cd.ef", {"b@cd.ef"}},
    {"double quote", "\"b@cd.ef\"", {"b@cd.ef"}},
    {"scheme colon", "mailto:b@cd.ef", {"b@cd.ef"}},
    {"angle brackets", "<b@cd.ef>", {"b@cd.ef"}},
    {"parenthesis", "(b@cd.ef)", {"b@cd.ef"}},
    {"backslash", "a\\b@cd.ef", {"b@cd.ef"}},
    {"UTF-8 letter", "caf\xC3\xA9" "b@cd.ef", {"b@cd.ef"}},
    {"no local part", " @cd.ef", {}},
    // Counting
    {"same address twice in other case", "Ab@cd.ef ab@CD.EF", {"Ab@cd.ef"}},
    {"prefix of a stored address", "ab@cd.efg ab@cd.ef", {"ab@cd.efg"}},
};

// Each case gets a fresh list, so no address stored by one case can be refused as a duplicate in
// the next.
TEST(AddressRecogniser, Table)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CEmailExtractor list;
        string bytes = c.bytes;
        EXPECT_EQ(list.SearchBuffer(bytes.data(), static_cast<unsigned>(bytes.size())),
                  static_cast<int>(c.stored.size()));
        EXPECT_EQ(Addresses(list), c.stored);
    }
}

// Cuts of one buffer: at 7 bytes the last label is one byte, at 8 and 10 it has two and four, and
// at 11 it has five, so nothing is stored; the buffer's end bounds an address as a blank would.
TEST(AddressRecogniser, ReadsOnlyTheGivenLength)
{
    struct Cut {
        unsigned length;
        std::vector<string> stored;
    };
    string bytes = "ab@cd.efghij";
    for (const Cut& cut : {Cut{0, {}}, Cut{1, {}}, Cut{7, {}}, Cut{8, {"ab@cd.ef"}},
                           Cut{10, {"ab@cd.efgh"}}, Cut{11, {}}}) {
        SCOPED_TRACE(cut.length);
        // A copy of exactly the given length, so the sanitizers see any read past it.
        std::vector<char> exact(bytes.begin(), bytes.begin() + cut.length);
        CEmailExtractor list;
        EXPECT_EQ(list.SearchBuffer(exact.data(), cut.length), static_cast<int>(cut.stored.size()));
        EXPECT_EQ(Addresses(list), cut.stored);
    }
}

// The second pass finds the same two addresses, but both are duplicates, so it returns 0: the
// count is of addresses newly stored, not of those found.
TEST(AddressRecogniser, SecondSearchOfTheSameBufferStoresNothing)
{
    string bytes = "one a@bc.de two b@bc.de";
    CEmailExtractor list;
    EXPECT_EQ(list.SearchBuffer(bytes.data(), static_cast<unsigned>(bytes.size())), 2);
    EXPECT_EQ(list.SearchBuffer(bytes.data(), static_cast<unsigned>(bytes.size())), 0);
    EXPECT_EQ(list.m_emailCount, 2);
}

} // namespace
