// The address box: the last scan's list rendered with each separator and
// filter, "Update", how the box shows a list on one line, and the box's text
// saved to a file and copied to the clipboard.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "AddressBoxTest.h"
#include "TextBoxProbe.h"
#include "ToolkitProbe.h"

namespace {

std::vector<std::string> Pick(const std::vector<int>& indexes)
{
    std::vector<std::string> picked;
    for (int index : indexes)
        picked.push_back(kFound[index]);
    return picked;
}

TEST_F(AddressBox, EverySeparatorAndFilter)
{
    struct Case {
        int separator;
        const char* custom;
        int filterMode;
        const char* filterText;
        std::vector<int> shown;
        const char* expectedSeparator;
    };
    const int kNone = wxNOT_FOUND;
    const std::vector<int> all = {0, 1, 2, 3};
    const std::vector<Case> cases = {
        {0, ";", 0, "", all, "\n"},
        {1, ";", 0, "", all, "\t"},
        {2, ";", 0, "", all, ";"},
        {2, " | ", 0, "", all, " | "},
        {2, "", 0, "", all, ""},
        {kNone, "#", 0, "", all, "#"},
        {0, ";", 1, "mail", {0, 2}, "\n"},
        {0, ";", 1, "", all, "\n"},
        {0, ";", 1, "MAIL", {}, "\n"},
        {0, ";", 1, " mail", {}, "\n"},
        {0, ";", 1, "BOB", {1}, "\n"},
        {0, ";", 2, "mail", {1, 3}, "\n"},
        {0, ";", 2, "", {}, "\n"},
        {0, ";", 3, "*mail*", {0, 2}, "\n"},
        {0, ";", 3, "", {}, "\n"},
        {0, ";", 3, "*", all, "\n"},
        {0, ";", 3, "ann@mail.com", {0}, "\n"},
        {0, ";", 3, "ann@mail", {}, "\n"},
        {0, ";", 3, "ANN@MAIL.COM", {}, "\n"},
        {0, ";", 3, "?nn@*.com", {0}, "\n"},
        // The star must go on past the first "a" that is followed by one
        // character and an "l".
        {0, ";", 3, "*a?l.*", {0, 2}, "\n"},
        {0, ";", 4, "*a?l.*", {1, 3}, "\n"},
        // A '?' right after a '*' asks for no character of its own.
        {0, ";", 3, "*?ann@mail.com", {0}, "\n"},
        {0, ";", 4, "*mail*", {1, 3}, "\n"},
        {0, ";", 4, "", all, "\n"},
        {0, ";", kNone, "mail", all, "\n"},
    };
    ScanTheList();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "separator " << c.separator << " \"" << c.custom << "\", filter "
                                        << c.filterMode << " \"" << c.filterText << "\"");
        Render(c.separator, c.custom, c.filterMode, c.filterText);
        EXPECT_EQ(TextOf(id::kAddressBox), Joined(Pick(c.shown), c.expectedSeparator));
        EXPECT_EQ(TextOf(id::kShownLabel), "Emails: " + std::to_string(c.shown.size()));
        EXPECT_EQ(TextOf(id::kFoundLabel), "Emails found: 4");
    }
}

TEST_F(AddressBox, EmptyListRendersNothingInEveryMode)
{
    for (int filterMode = wxNOT_FOUND; filterMode <= 4; ++filterMode) {
        SCOPED_TRACE(filterMode);
        Text(id::kAddressBox).SetValue(wxT("left over"));
        Render(0, ";", filterMode, "");
        EXPECT_EQ(TextOf(id::kAddressBox), "");
        EXPECT_EQ(TextOf(id::kShownLabel), "Emails: 0");
    }
}

TEST_F(AddressBox, ChangesShowOnlyAtUpdateWhichDropsEdits)
{
    ScanTheList();
    Choice(id::kSeparatorChoice).SetSelection(1);
    Choice(id::kFilterMode).SetSelection(1);
    Text(id::kFilterText).SetValue(wxT("mail"));
    EXPECT_EQ(TextOf(id::kAddressBox), Joined(kFound, "\n"));
    EXPECT_EQ(TextOf(id::kShownLabel), "Emails: 4");

    Text(id::kAddressBox).SetValue(wxT("typed by the user"));
    Click(id::kUpdate);
    EXPECT_EQ(TextOf(id::kAddressBox), Joined(Pick({0, 2}), "\t"));
    EXPECT_EQ(TextOf(id::kShownLabel), "Emails: 2");
}

// Rendered on one line, a list is many times wider than the box, which
// shows it on that one line, not wrapped, and from its start, wherever the
// box was scrolled to before. On a line each, the same list fills as many
// lines and starts at the top.
TEST_F(AddressBox, ShowsEachLineWholeFromItsStart)
{
    ScanSixtyAddresses();
    wxTextCtrl& box = Text(id::kAddressBox);

    struct Case {
        int separator;
        const char* custom;
        int lines;
    };
    // Each text differs from the one before: wxGTK leaves the box as it is
    // when it is given the text it holds. A blank offers a break between two
    // addresses, ";" only inside them.
    const std::vector<Case> cases = {{1, ";", 1}, {2, ";", 1}, {0, ";", 60}, {2, ", ", 1}, {1, ";", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "separator " << c.separator << " \"" << c.custom << "\"");
        Render(c.separator, c.custom, 0, "");
        ASSERT_EQ(TextOf(id::kShownLabel), "Emails: 60");
        EXPECT_EQ(ShownLineCount(box), c.lines);
        EXPECT_TRUE(ShowsItsStart(box));

        ScrollToEnd(box);
        ASSERT_FALSE(ShowsItsStart(box)) << "the box did not scroll to its end";
    }
}

// A line of many addresses is itemised in hundreds of runs of script,
// letters, digits and punctuation taking turns. The box draws the part of it
// that it shows also while another control has the focus, as after a click
// on "Update".
TEST_F(AddressBox, DrawsALongLineWithoutTheFocus)
{
    ScanSixtyAddresses();
    wxTextCtrl& box = Text(id::kAddressBox);

    for (int separator : {1, 2, 0}) {
        SCOPED_TRACE(testing::Message() << "separator " << separator);
        Render(separator, ";", 0, "");
        ASSERT_EQ(TextOf(id::kShownLabel), "Emails: 60");
        Control(id::kUpdate).SetFocus();
        EXPECT_GT(TextPixelCount(box), 0);
    }
}

TEST_F(AddressBox, SavesTheBoxsCurrentText)
{
    ScanTheList();
    const std::string saved = SaveFolder() + "/overwritten.txt";
    SaveTo(saved);
    EXPECT_EQ(ReadBytes(saved), WithLineBreaks("ann@mail.com\nBOB@Work.org\ncarl@mail.net\ndora@exa.io\n"));

    // Over an existing file, with what the user typed; then an empty box.
    for (const char* text : {"typed\nby hand", ""}) {
        Text(id::kAddressBox).SetValue(wxString::FromUTF8(text));
        SaveTo(saved);
        EXPECT_EQ(ReadBytes(saved), WithLineBreaks(text));
        EXPECT_TRUE(std::filesystem::exists(saved));
    }
}

TEST_F(AddressBox, CancelledSaveWritesNothing)
{
    ScanTheList();
    const std::string saved = SaveFolder() + "/kept.txt", other = SaveFolder() + "/never.txt";
    SaveTo(saved);
    Text(id::kAddressBox).SetValue(wxT("changed"));
    for (const std::string& path : {saved, other})
        SaveTo(path, wxID_CANCEL);
    EXPECT_EQ(ReadBytes(saved), WithLineBreaks(Joined(kFound, "\n")));
    EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(AddressBox, FailedSaveIsReported)
{
    ScanTheList();
    // A folder cannot be opened as a file, whoever runs the test.
    const std::string folder = SaveFolder() + "/a folder";
    std::filesystem::create_directory(folder);
    CapturedLog log;
    SaveTo(folder);
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].find(folder), std::string::npos) << log.messages[0];
    EXPECT_EQ(log.messages[1], "The text couldn't be saved.");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(TextOf(id::kAddressBox), Joined(kFound, "\n"));
}

TEST_F(AddressBox, CopiesTheWholeTextAndLeavesItSelected)
{
    ScanTheList();
    Text(id::kAddressBox).SetValue(wxT("edited\nlist\n"));
    Click(id::kToClipboard);
    EXPECT_EQ(ClipboardText(), WithLineBreaks("edited\nlist\n"));
    long from = -1, to = -1;
    Text(id::kAddressBox).GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, Text(id::kAddressBox).GetLastPosition());

    // An empty box copies nothing, so the clipboard keeps what it held.
    SetClipboardText("kept");
    Text(id::kAddressBox).SetValue(wxT(""));
    Click(id::kToClipboard);
    EXPECT_EQ(ClipboardText(), "kept");
}

}  // namespace
