// The address box's tests: a dialog that has scanned one file's list, and
// what wxWidgets logs meanwhile.
#pragma once

#include <wx/choice.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "../TestFiles.h"
#include "MainDialogTest.h"

// The scanned list, in the order the one file holds it.
inline const std::vector<std::string> kFound = {"ann@mail.com", "BOB@Work.org", "carl@mail.net", "dora@exa.io"};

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

    // Sixty addresses, each of letters, digits and punctuation, scanned from
    // one file: the box shows them a line each.
    void ScanSixtyAddresses()
    {
        std::vector<std::string> addresses;
        for (int n = 0; n < 60; ++n)
            addresses.push_back("someone" + std::to_string(n) + "@mail.example.com");
        WriteBytes(files / "many.txt", Joined(addresses, " "));
        Scan(files.path().string());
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
