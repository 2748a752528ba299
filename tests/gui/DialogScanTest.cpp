// Running a scan from the main dialog: the address box, the progress labels
// and the gauge after a scan, the warning for a missing folder, and what the
// user does while a scan runs, nested inside it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "../TestFiles.h"
#include "MainDialogTest.h"
#include "TestClock.h"
#include "ToolkitProbe.h"
#include "TrawlixDlg.h"
#include "UnreadableFiles.h"

namespace {

std::filesystem::path MadeFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    return folder;
}

// Files shallow and deep, one of another kind, and two in a folder of their
// own that cannot be read.
class Tree {
public:
    Tree()
    {
        WriteBytes(dir / "a.txt", "ann@mail.com and bob@work.org");
        WriteBytes(dir / "notes.dat", "carl@mail.net");
        WriteBytes(dir / "sub/b.txt", "dora@exa.io ann@mail.com");
        WriteBytes(dir / "sub/deep/c.txt", "eve@why.info");
    }

    std::string path() const { return dir.path().string(); }

private:
    TempDir dir;
    UnreadableFiles odd{MadeFolder(dir.path() / "odd")};
};

// Files that each hold one address of their own, in the order a walk
// visits them.
class FlatFolder {
public:
    explicit FlatFolder(int files)
    {
        std::map<std::string, std::string> addressOf;
        for (int file = 1; file <= files; ++file) {
            const std::string path = dir / ("f" + std::to_string(file) + ".txt");
            addressOf[path] = "user" + std::to_string(file) + "@flat.org";
            WriteBytes(path, addressOf[path]);
        }
        for (const std::string& path : WalkOrder(this->path(), true, "*.txt")) {
            names_.push_back(std::filesystem::path(path).filename().string());
            addresses_.push_back(addressOf.at(path));
        }
    }

    std::string path() const { return dir.path().string(); }
    const std::vector<std::string>& addresses() const { return addresses_; }
    const std::string& NameOfFile(size_t index) const { return names_[index]; }

private:
    TempDir dir;
    std::vector<std::string> names_, addresses_;
};

// Every text that the toolkit is given for a label while this lives, in order.
class LabelTexts {
public:
    explicit LabelTexts(wxWindow& label) : watch_(label, [this](const std::string& text) { texts.push_back(text); })
    {
    }

    std::vector<std::string> texts;

private:
    const LabelTextWatch watch_;
};

// Runs a look at the dialog after each change of a label's text, queued so
// that it runs at the scan's next yield, nested in the scan, or once the
// walk has ended. Queued looks must have run before this goes.
class LookAfterEachChange {
public:
    LookAfterEachChange(wxWindow& label, std::function<void()> look)
        : look_(std::move(look)), watch_(label, [this](const std::string&) { wxTheApp->CallAfter(look_); })
    {
    }

private:
    const std::function<void()> look_;
    const LabelTextWatch watch_;
};

std::vector<std::string> Sorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

// What a scan leaves on screen, for a before-and-after comparison.
struct OnScreen {
    std::string box, scanned, found, seconds, shown;
    int range, value;
    bool operator==(const OnScreen& other) const
    {
        return box == other.box && scanned == other.scanned && found == other.found && seconds == other.seconds
               && shown == other.shown && range == other.range && value == other.value;
    }
};

class FolderDialogAnswer : public wxExpectModalBase<wxDirDialog, FolderDialogAnswer> {
public:
    explicit FolderDialogAnswer(int answer, bool giveIdleTime = false)
        : answer_(answer), giveIdleTime_(giveIdleTime)
    {
    }

protected:
    int OnInvoked(wxDirDialog*) const override
    {
        // What the chooser's own event loop does while it is on screen.
        if (giveIdleTime_)
            wxTheApp->ProcessIdle();
        return answer_;
    }

private:
    int answer_;
    bool giveIdleTime_;
};

class ExpectFolderWarning : public wxExpectModalBase<wxMessageDialog, ExpectFolderWarning> {
protected:
    int OnInvoked(wxMessageDialog* warning) const override
    {
        EXPECT_EQ(warning->GetMessage(), wxT("Please select a folder"));
        EXPECT_EQ(warning->GetCaption(), wxT("Trawlix Warning"));
        EXPECT_EQ(warning->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO | wxCENTRE), wxOK | wxCENTRE);
        return wxID_OK;
    }
};

class DialogScan : public MainDialogTest {
protected:
    OnScreen Current() const
    {
        return {TextOf(id::kAddressBox), TextOf(id::kScannedLabel), TextOf(id::kFoundLabel),
                TextOf(id::kSecondsLabel), TextOf(id::kShownLabel), Gauge().GetRange(), Gauge().GetValue()};
    }

    void SetInputs(const char* patterns, bool recursive)
    {
        Text(id::kPatternBox).SetValue(patterns);
        dynamic_cast<wxCheckBox&>(Control(id::kRecursive)).SetValue(recursive);
    }

    // The list a scan of the same inputs keeps, in the engine's order.
    static std::vector<std::string> EngineList(const std::string& folder, bool recursive, const char* patterns)
    {
        CEmailExtractor engine;
        engine.SearchFolder(folder.c_str(), recursive, patterns);
        return Addresses(engine);
    }
};

TEST_F(DialogScan, ScanShowsListProgressAndGauge)
{
    struct Case {
        const char* patterns;
        bool recursive;
        int files;  // every visit, a file matched by two patterns twice
        std::vector<std::string> addresses;
    };
    const std::vector<Case> cases = {
        {"*.*", true, 6, {"ann@mail.com", "bob@work.org", "carl@mail.net", "dora@exa.io", "eve@why.info"}},
        {"*.txt", true, 5, {"ann@mail.com", "bob@work.org", "dora@exa.io", "eve@why.info"}},
        {"*.txt", false, 1, {"ann@mail.com", "bob@work.org"}},
        {"*.dat;b.txt", true, 2, {"ann@mail.com", "carl@mail.net", "dora@exa.io"}},
        {"*.txt a.*", false, 2, {"ann@mail.com", "bob@work.org"}},
        // An empty box visits every file, one of separators alone none.
        {"", true, 6, {"ann@mail.com", "bob@work.org", "carl@mail.net", "dora@exa.io", "eve@why.info"}},
        {";", true, 0, {}},
        {" ", true, 0, {}},
        {" ; ;; ", true, 0, {}},
        {"odd*", true, 0, {}},
    };
    const Tree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "patterns \"" << c.patterns << "\", recursive " << c.recursive);
        const OnScreen before = Current();
        SetInputs(c.patterns, c.recursive);
        Scan(tree.path());

        const std::vector<std::string> list = EngineList(tree.path(), c.recursive, c.patterns);
        EXPECT_EQ(Sorted(list), c.addresses);
        EXPECT_EQ(TextOf(id::kAddressBox), Joined(list, "\n"));
        EXPECT_EQ(TextOf(id::kShownLabel), "Emails: " + std::to_string(c.addresses.size()));
        EXPECT_EQ(Gauge().GetRange(), c.files);
        EXPECT_EQ(Gauge().GetValue(), c.files);
        if (c.files == 0) {
            // No file reported: the progress labels keep the last scan's texts.
            EXPECT_EQ(TextOf(id::kScannedLabel), before.scanned);
            EXPECT_EQ(TextOf(id::kFoundLabel), before.found);
            EXPECT_EQ(TextOf(id::kSecondsLabel), before.seconds);
        } else {
            EXPECT_EQ(TextOf(id::kScannedLabel), "Scanned files: " + std::to_string(c.files));
            EXPECT_EQ(TextOf(id::kFoundLabel), "Emails found: " + std::to_string(c.addresses.size()));
            EXPECT_EQ(TextOf(id::kSecondsLabel), "(0 seconds)");
        }
    }
    // The list of the scan that found nothing replaced the one before it.
    Click(id::kUpdate);
    EXPECT_EQ(TextOf(id::kAddressBox), "");
    EXPECT_EQ(TextOf(id::kShownLabel), "Emails: 0");
}

TEST_F(DialogScan, EveryFileShowsTheCurrentCountsOnce)
{
    const FlatFolder folder(5);
    SetInputs("*.txt", true);
    LabelTexts scanned(Control(id::kScannedLabel)), found(Control(id::kFoundLabel)),
        seconds(Control(id::kSecondsLabel));
    Scan(folder.path());

    // Each file adds an address of its own.
    std::vector<std::string> counts, addresses;
    for (int file = 1; file <= 5; ++file) {
        counts.push_back("Scanned files: " + std::to_string(file));
        addresses.push_back("Emails found: " + std::to_string(file));
    }
    EXPECT_EQ(scanned.texts, counts);
    EXPECT_EQ(found.texts, addresses);
    EXPECT_EQ(seconds.texts, std::vector<std::string>{"(0 seconds)"});
}

// The tenth and last file takes the count of files from one digit to two,
// so its label grows with the scan's last change.
TEST_F(DialogScan, ProgressLabelsFitTheirTextsWheneverAHandlerCanSeeThem)
{
    const FlatFolder folder(10);
    SetInputs("*.txt", true);
    wxWindow* const labels[] = {&Control(id::kScannedLabel), &Control(id::kFoundLabel), &Control(id::kSecondsLabel)};
    std::vector<std::string> seenTexts;
    std::vector<int> seenWidths;
    const LookAfterEachChange look(*labels[0], [&] {
        seenTexts.push_back(TextOf(id::kScannedLabel));
        seenWidths.push_back(labels[0]->GetSize().x);
        for (wxWindow* label : labels) {
            SCOPED_TRACE(label->GetName().ToStdString());
            EXPECT_TRUE(SizedForItsText(*label));
            EXPECT_EQ(label->GetSize(), label->GetBestSize());
        }
    });
    Scan(folder.path());
    // The look queued by the last file.
    wxTheApp->ProcessPendingEvents();

    std::vector<std::string> counts;
    for (int file = 1; file <= 10; ++file)
        counts.push_back("Scanned files: " + std::to_string(file));
    EXPECT_EQ(seenTexts, counts);
    ASSERT_FALSE(seenWidths.empty());
    EXPECT_GT(seenWidths.back(), seenWidths.front());

    // Laid out by the toolkit in its own time, the grown label shows its
    // whole text.
    EXPECT_TRUE(DrawnWithItsWholeText(*labels[0]));
}

TEST_F(DialogScan, LabelsKeepTheirFirstTextsUntilAFileIsReported)
{
    const TempDir empty;
    Scan(empty.path().string());
    EXPECT_EQ(TextOf(id::kScannedLabel), "Files scanned: ");
    EXPECT_EQ(TextOf(id::kFoundLabel), "Emails found:");
    EXPECT_EQ(TextOf(id::kSecondsLabel), "");
    EXPECT_EQ(TextOf(id::kShownLabel), "Emails: 0");
}

TEST_F(DialogScan, SecondsCountFromTheScansStart)
{
    struct Case {
        std::uint32_t start;
        std::uint32_t passed;  // while the first file's yield runs
        const char* shown;
    };
    const std::vector<Case> cases = {
        {0, 999, "(0 seconds)"},
        {0, 1000, "(1 seconds)"},
        {123456, 61999, "(61 seconds)"},
        // The tick count wraps at 2^32 during the scan.
        {0xFFFFFFFFu - 499, 1500, "(1 seconds)"},
    };
    const FlatFolder folder(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", " << c.passed << " ms");
        SetTickCount(c.start);
        dialog->CallAfter([&c] { SetTickCount(c.start + c.passed); });
        Scan(folder.path());
        EXPECT_EQ(TextOf(id::kSecondsLabel), c.shown);
    }
}

TEST_F(DialogScan, EmptyFolderBoxOnlyWarns)
{
    const Tree tree;
    SetInputs("*.txt", false);
    Scan(tree.path());
    const OnScreen before = Current();

    Text(id::kFolderBox).SetValue(wxT(""));
    wxTEST_DIALOG(Click(id::kScan), ExpectFolderWarning());
    EXPECT_TRUE(Current() == before);
    Click(id::kUpdate);
    EXPECT_EQ(TextOf(id::kAddressBox), before.box);
}

TEST_F(DialogScan, CancelledFolderChooserLeavesTheFolderBox)
{
    for (const char* folder : {"", "/somewhere"}) {
        Text(id::kFolderBox).SetValue(folder);
        wxTEST_DIALOG(Click(id::kSelectFolder), FolderDialogAnswer(wxID_CANCEL));
        EXPECT_EQ(TextOf(id::kFolderBox), folder);
    }
}

TEST_F(DialogScan, ScanStartedInsideAScanTakesOverItsList)
{
    const FlatFolder folder(3);
    const std::vector<std::string>& found = folder.addresses();
    std::string innerBox;
    // Runs between the outer walk's first and second file; the inner scan
    // walks only the outer walk's last file.
    dialog->CallAfter([&] {
        Text(id::kPatternBox).SetValue(wxString::FromUTF8(folder.NameOfFile(2)));
        Click(id::kScan);
        innerBox = TextOf(id::kAddressBox);
        EXPECT_EQ(TextOf(id::kShownLabel), "Emails: 1");
    });
    SetInputs("*.txt", true);
    Scan(folder.path());

    EXPECT_EQ(innerBox, Joined({found[2]}, "\n"));
    // The outer walk went on into the inner scan's list: its first file's
    // address is gone, its second adds one, its third is known already.
    EXPECT_EQ(TextOf(id::kAddressBox), Joined({found[2], found[1]}, "\n"));
    EXPECT_EQ(TextOf(id::kShownLabel), "Emails: 2");
    EXPECT_EQ(TextOf(id::kFoundLabel), "Emails found: 2");
    // The interrupted file is counted after the inner scan, on top of its count.
    EXPECT_EQ(TextOf(id::kScannedLabel), "Scanned files: 4");
    EXPECT_EQ(Gauge().GetRange(), 1);
    // The count of 4 passed the range; the gauge shows that as full.
    EXPECT_EQ(ShownFill(Gauge()), 1.0);
}

TEST_F(DialogScan, ActionsDuringAScanSeeTheListSoFar)
{
    const FlatFolder folder(3);
    const std::vector<std::string>& found = folder.addresses();
    const std::string beforeUpdate = SaveFolder() + "/before-update.txt";
    const std::string afterUpdate = SaveFolder() + "/after-update.txt";
    std::string rendered, clipboard;
    dialog->CallAfter([&] {
        Click(id::kSaveAsFile);
        Click(id::kUpdate);
        rendered = TextOf(id::kAddressBox);
        Click(id::kToClipboard);
        clipboard = ClipboardText();
        Click(id::kSaveAsFile);
    });
    wxTEST_DIALOG(Scan(folder.path()), SaveChooserAnswer(beforeUpdate), SaveChooserAnswer(afterUpdate));

    EXPECT_EQ(ReadBytes(beforeUpdate), "");
    EXPECT_EQ(rendered, Joined({found[0]}, "\n"));
    EXPECT_EQ(clipboard, WithLineBreaks(rendered));
    EXPECT_EQ(ReadBytes(afterUpdate), WithLineBreaks(rendered));
    EXPECT_EQ(TextOf(id::kAddressBox), Joined(found, "\n"));
}

TEST_F(DialogScan, ClosedDuringAScanGoesOnlyAfterIt)
{
    const FlatFolder folder(3);
    wxWindow* const window = dialog;
    const wxWeakRef<wxWindow> alive(window);
    int deletions = 0;
    dialog->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        deletions += event.GetEventObject() == window;
        event.Skip();
    });
    bool shownAfterClose = false;
    // Two close requests, then a chooser whose modal loop gives idle time,
    // in which wxWidgets deletes the windows scheduled for deletion.
    dialog->CallAfter([&] {
        dialog->Close();
        dialog->Close(true);
        shownAfterClose = dialog->IsShown();
        Click(id::kSelectFolder);
    });
    wxTEST_DIALOG(Scan(folder.path()), FolderDialogAnswer(wxID_CANCEL, true));

    ASSERT_TRUE(alive);
    EXPECT_TRUE(shownAfterClose);
    EXPECT_EQ(TextOf(id::kAddressBox), Joined(folder.addresses(), "\n"));
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(dialog));
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(alive);
    EXPECT_EQ(deletions, 1);
    dialog = nullptr;
}

}  // namespace
