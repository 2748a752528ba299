// Drives the main dialog as its event table sees the user: button clicks by
// id, and the controls' values set and read directly.
#pragma once

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include <string>
#include <vector>

class TrawlixDlg;
class wxChoice;
class wxGauge;
class wxTextCtrl;
class wxWindow;

namespace id {
const int kUpdate = 1054;
const int kSaveAsFile = 1050;
const int kToClipboard = 1043;
const int kScan = 1036;
const int kSelectFolder = 1026;

const int kFolderBox = 1025;
const int kPatternBox = 1051;
const int kRecursive = 1049;
const int kGauge = 1037;
const int kScannedLabel = 1038;
const int kFoundLabel = 1039;
const int kSecondsLabel = 1040;
const int kShownLabel = 1055;
const int kAddressBox = 1042;
const int kSeparatorChoice = 1081;
const int kCustomSeparator = 1033;
const int kFilterMode = 1080;
const int kFilterText = 1071;
}  // namespace id

// A fresh main dialog for each test, shown as the program shows it.
class MainDialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A click on the button with that id, handled before this returns.
    void Click(int id);
    // Puts the folder into the folder box and clicks "Scan".
    void Scan(const std::string& folder);

    wxWindow& Control(int id) const;
    wxTextCtrl& Text(int id) const;
    wxChoice& Choice(int id) const;
    wxGauge& Gauge() const;
    // A label's or a text box's text, as UTF-8.
    std::string TextOf(int id) const;

    TrawlixDlg* dialog = nullptr;
};

// The files that a walk with these inputs visits, in the walk's order.
std::vector<std::string> WalkOrder(const std::string& folder, bool recursive, const std::string& patterns);

// Each address followed by the separator.
std::string Joined(const std::vector<std::string>& addresses, const std::string& separator);

// A folder for the files that the save-file chooser picks. It lasts as long
// as the test program: a chooser reads a folder it was sent to in its own
// time, and reports a folder removed meanwhile in a message box.
std::string SaveFolder();

// The save-file chooser's answer in a test: this file, or cancel. wxGTK's
// own expectation sets a path that a chooser never shown does not report.
class SaveChooserAnswer : public wxExpectModalBase<wxFileDialog, SaveChooserAnswer> {
public:
    explicit SaveChooserAnswer(const std::string& path, int answer = wxID_OK) : path_(path), answer_(answer) {}

protected:
    int OnInvoked(wxFileDialog* chooser) const override;

private:
    std::string path_;
    int answer_;
};
