// On Windows the dialog hands the engine its folder and patterns in the ANSI
// code page, in which FindFirstFileA names files, and saves the address box
// in it. A character that the code page lacks must name no other folder,
// match no other name, and not be saved as another character. The cases are
// for code page 1252, in which Windows fits ł to l and turns Ж into '?'.
#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <windows.h>

#include "AddressBoxTest.h"

namespace {

// Names the test makes hold characters outside any 8-bit code page, so
// they are made through the wide API.
void WriteWide(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Sorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

std::vector<std::string> BoxLines(const std::string& box)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = box.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(box.substr(start, end - start));
    return lines;
}

class AnsiCodePage : public AddressBox {
protected:
    void SetUp() override
    {
        if (GetACP() != 1252)
            GTEST_SKIP() << "the cases are for code page 1252; this system's ANSI code page is " << GetACP();
        AddressBox::SetUp();
    }

    void ScanWith(const std::filesystem::path& folder, const wchar_t* patterns)
    {
        Text(id::kPatternBox).SetValue(patterns);
        Text(id::kFolderBox).SetValue(folder.wstring());
        Click(id::kScan);
    }

    void SaveText(const wchar_t* text, const std::string& path)
    {
        Text(id::kAddressBox).SetValue(text);
        SaveTo(path);
    }
};

// A folder the engine cannot be given is one that cannot be listed: the
// scan lists no file and keeps no address, not even those of the folder
// whose name the code page would make of it.
TEST_F(AnsiCodePage, FolderTheCodePageLacksListsNoFile)
{
    const TempDir root;
    WriteWide(root.path() / L"Wlos" / L"a.txt", "look@alike.org");
    for (const wchar_t* name : {L"W\u0142os", L"\u0416los"}) {
        SCOPED_TRACE(testing::Message() << "folder " << testing::PrintToString(std::wstring(name)));
        WriteWide(root.path() / name / L"a.txt", "own@folder.org");
        ScanWith(root.path() / L"Wlos", L"*.*");
        ASSERT_EQ(TextOf(id::kAddressBox), "look@alike.org\n");

        ScanWith(root.path() / name, L"*.*");
        EXPECT_EQ(Gauge().GetRange(), 0);
        EXPECT_EQ(Gauge().GetValue(), 0);
        EXPECT_EQ(TextOf(id::kAddressBox), "");
        EXPECT_EQ(TextOf(id::kShownLabel), "Emails: 0");
        EXPECT_EQ(TextOf(id::kScannedLabel), "Scanned files: 1");
    }
}

TEST_F(AnsiCodePage, NamesTheCodePageHoldsAreScanned)
{
    struct Case {
        const wchar_t* patterns;
        std::vector<std::string> addresses;
    };
    const std::vector<Case> cases = {
        {L"*.*", {"accent@folder.org", "euro@folder.org", "plain@folder.org"}},
        {L"*\u00e9.txt", {"accent@folder.org"}},
        {L"\u20ac*", {"euro@folder.org"}},
    };
    const TempDir root;
    const std::filesystem::path folder = root.path() / L"Caf\u00e9";
    WriteWide(folder / L"n\u00e9.txt", "accent@folder.org");
    WriteWide(folder / L"ne.txt", "plain@folder.org");
    WriteWide(folder / L"sub" / L"\u20ac.dat", "euro@folder.org");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "patterns " << testing::PrintToString(std::wstring(c.patterns)));
        ScanWith(folder, c.patterns);
        EXPECT_EQ(Sorted(BoxLines(TextOf(id::kAddressBox))), c.addresses);
        EXPECT_EQ(Gauge().GetRange(), static_cast<int>(c.addresses.size()));
    }
}

// A pattern the code page cannot hold matches no name listed in it; the
// other patterns beside it still do.
TEST_F(AnsiCodePage, PatternTheCodePageLacksMatchesNoName)
{
    struct Case {
        const wchar_t* patterns;
        std::vector<std::string> addresses;
    };
    const std::vector<Case> cases = {
        // Fitted, it would be "*.txl".
        {L"*.tx\u0142", {}},
        // Turned into "*.tx?", it would match a.txl and a.txt.
        {L"*.tx\u0416", {}},
        {L"*.tx\u0142;*.eml", {"e@files.org"}},
        {L"*.eml *.tx\u0416", {"e@files.org"}},
    };
    const TempDir folder;
    WriteWide(folder.path() / L"a.txl", "l@files.org");
    WriteWide(folder.path() / L"a.txt", "t@files.org");
    WriteWide(folder.path() / L"b.eml", "e@files.org");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "patterns " << testing::PrintToString(std::wstring(c.patterns)));
        ScanWith(folder.path(), c.patterns);
        EXPECT_EQ(BoxLines(TextOf(id::kAddressBox)), c.addresses);
        EXPECT_EQ(Gauge().GetRange(), static_cast<int>(c.addresses.size()));
    }
}

// One byte per character, in code page 1252 (€ is 0x80 there, and in no
// ISO 8859 code), each line feed as CR LF.
TEST_F(AnsiCodePage, SavedFileHoldsTheCodePagesBytes)
{
    struct Case {
        const wchar_t* text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {L"caf\u00e9\nno\u00ebl\n", "caf\xE9\r\nno\xEBl\r\n"},
        {L"5 \u20ac\n\n\u00ff", "5 \x80\r\n\r\n\xFF"},
    };
    const std::string saved = SaveFolder() + "/ansi.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        SaveText(c.text, saved);
        EXPECT_EQ(ReadBytes(saved), c.bytes);
    }
}

// Saved in the code page, the text would name another folder; the save
// fails before the file is touched.
TEST_F(AnsiCodePage, TextTheCodePageCannotHoldIsNotSaved)
{
    const std::string existing = SaveFolder() + "/kept-ansi.txt", absent = SaveFolder() + "/absent-ansi.txt";
    WriteBytes(existing, "saved before");
    for (const std::string& path : {existing, absent}) {
        SCOPED_TRACE(path);
        CapturedLog log;
        SaveText(L"W\u0142os\n", path);
        EXPECT_EQ(log.messages, std::vector<std::string>{"The text couldn't be saved."});
    }
    EXPECT_EQ(ReadBytes(existing), "saved before");
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_EQ(TextOf(id::kAddressBox), "W\u0142os\n");
}

}  // namespace
