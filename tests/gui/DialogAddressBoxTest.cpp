// The address box: the last scan's list rendered with each separator and
// filter, "Update", and the box's text saved to a file and copied to the
// clipboard.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "../TestFiles.h"
#include "MainDialogTest.h"
#include "OpenSwap.h"

namespace {

// The scanned list, in the order the one file holds it.
const std::vector<std::string> kFound = {"ann@mail.com", "BOB@Work.org", "carl@mail.net", "dora@exa.io"};

std::vector<std::string> Pick(const std::vector<int>& indexes)
{
    std::vector<std::string> picked;
    for (int index : indexes)
        picked.push_back(kFound[index]);
    return picked;
}

std::string ClipboardText()
{
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    const std::string copied = text ? text : "";
    g_free(text);
    return copied;
}

// Keeps what wxWidgets logs while it lives, in place of the message boxes
// that would otherwise wait for a user.
class CapturedLog : public wxLog {
public:
    CapturedLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~CapturedLog() override { wxLog::SetActiveTarget(previous_); }

    std::vector<std::string> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        messages.push_back(std::string(message.utf8_str()));
    }

private:
    wxLog* previous_;
};

class AddressBox : public MainDialogTest {
protected:
    void ScanTheList()
    {
        WriteBytes(files / "found.txt", "ann@mail.com, BOB@Work.org; carl@mail.net dora@exa.io");
        Scan(files.path().string());
        ASSERT_EQ(TextOf(id::kAddressBox), Joined(kFound, "\n"));
    }

    void Render(int separator, const char* custom, int filterMode, const char* filterText)
    {
        Choice(id::kSeparatorChoice).SetSelection(separator);
        Text(id::kCustomSeparator).SetValue(wxString::FromUTF8(custom));
        Choice(id::kFilterMode).SetSelection(filterMode);
        Text(id::kFilterText).SetValue(wxString::FromUTF8(filterText));
        Click(id::kUpdate);
    }

    void SaveTo(const std::string& path, int answer = wxID_OK)
    {
        wxTEST_DIALOG(Click(id::kSaveAsFile), SaveChooserAnswer(path, answer));
    }

    const TempDir files;
};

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

TEST_F(AddressBox, SavesTheBoxsCurrentText)
{
    ScanTheList();
    const std::string saved = SaveFolder() + "/overwritten.txt";
    SaveTo(saved);
    EXPECT_EQ(ReadBytes(saved), "ann@mail.com\nBOB@Work.org\ncarl@mail.net\ndora@exa.io\n");

    // Over an existing file, with what the user typed; then an empty box.
    for (const char* text : {"typed\nby hand", ""}) {
        Text(id::kAddressBox).SetValue(wxString::FromUTF8(text));
        SaveTo(saved);
        EXPECT_EQ(ReadBytes(saved), text);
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
    EXPECT_EQ(ReadBytes(saved), Joined(kFound, "\n"));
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

// A file descriptor closed when the test ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

// Opening a FIFO, a socket or a device for writing can block or act, so
// none is opened; the save fails as when a file cannot be opened.
TEST_F(AddressBox, SavesNothingWhereNoRegularFileIs)
{
    ScanTheList();
    const std::string fifo = SaveFolder() + "/fifo.txt", socketPath = SaveFolder() + "/socket.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader that holds the FIFO open: a writer that opened it, even one
    // that wrote nothing, would leave it hung up.
    const Descriptor reader(open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    const Descriptor listener(socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    for (const std::string& path : {fifo, socketPath, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        CapturedLog log;
        SaveTo(path);
        ASSERT_EQ(log.messages.size(), 2u);
        EXPECT_NE(log.messages[0].find(path), std::string::npos) << log.messages[0];
        EXPECT_EQ(log.messages[1], "The text couldn't be saved.");
    }
    pollfd waiting = {reader.get(), POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << "the FIFO was opened: events " << waiting.revents;
    struct stat status;
    ASSERT_EQ(stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(TextOf(id::kAddressBox), Joined(kFound, "\n"));
}

// A file replaced by a FIFO between the look at its type and the open: what
// was opened is looked at too, and nothing is written into it.
TEST_F(AddressBox, SavesNothingIntoAFifoSwappedInAtTheOpen)
{
    ScanTheList();
    const std::string target = SaveFolder() + "/swapped.txt", fifo = SaveFolder() + "/swapped-in.fifo";
    WriteBytes(target, "a regular file");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // With a reader there, the open does not fail for want of one.
    const Descriptor reader(open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);

    CapturedLog log;
    SwapAtNextOpen(target, fifo);
    SaveTo(target);
    ASSERT_TRUE(SwapMade()) << "the save opened the file by another way";
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].find(target), std::string::npos) << log.messages[0];
    EXPECT_EQ(log.messages[1], "The text couldn't be saved.");
    pollfd waiting = {reader.get(), POLLIN, 0};
    poll(&waiting, 1, 0);
    EXPECT_FALSE(waiting.revents & POLLIN) << "the text was written into the FIFO";
}

TEST_F(AddressBox, CopiesTheWholeTextAndLeavesItSelected)
{
    ScanTheList();
    Text(id::kAddressBox).SetValue(wxT("edited\nlist\n"));
    Click(id::kToClipboard);
    EXPECT_EQ(ClipboardText(), "edited\nlist\n");
    long from = -1, to = -1;
    Text(id::kAddressBox).GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, Text(id::kAddressBox).GetLastPosition());

    // An empty box copies nothing, so the clipboard keeps what it held.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "kept", -1);
    Text(id::kAddressBox).SetValue(wxT(""));
    Click(id::kToClipboard);
    EXPECT_EQ(ClipboardText(), "kept");
}

}  // namespace
