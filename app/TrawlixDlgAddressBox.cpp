// The address box: the engine's list rendered with the chosen separator and
// filter, and the box's text saved to a file or copied to the clipboard.
#include "TrawlixDlg.h"

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AddressPattern.h"
#include "Toolkit.h"

namespace {

wxString Separator(int choice, const wxTextCtrl& custom)
{
    switch (choice) {
    case 0:
        return wxT("\n");
    case 1:
        return wxT("\t");
    default:
        return custom.GetValue();
    }
}

bool PassesFilter(const wxString& address, int filterMode, const wxString& filterText)
{
    switch (filterMode) {
    case 1:
        return address.Find(filterText) != wxNOT_FOUND;
    case 2:
        return address.Find(filterText) == wxNOT_FOUND;
    case 3:
        return MatchesAddressPattern(address, filterText);
    case 4:
        return !MatchesAddressPattern(address, filterText);
    default:
        return true;
    }
}

}  // namespace

void TrawlixDlg::RefreshAddressList()
{
    wxString text;
    const wxString separator = Separator(WxChoice2->GetSelection(), *WxEdit2);
    const int filterMode = WxChoice1->GetSelection();
    const wxString filterText = WxEdit3->GetValue();

    int shown = 0;
    const int count = EmailExtractor.m_emailCount;
    for (int index = 0; index < count; ++index) {
        const char* stored = EmailExtractor.m_emails[index];
        const wxString address = stored ? wxString::FromAscii(stored) : wxString();
        if (!PassesFilter(address, filterMode, filterText))
            continue;
        text += address;
        text += separator;
        ++shown;
    }
    // One replacement of the whole text, whatever the box held.
    WxMemo2->SetValue(text);
    WxStaticText7->SetLabel(wxT("Emails: ") + wxString::Format(wxT("%i"), shown));
}

// ----------------------------------------------------------------------------
// handlers
// ----------------------------------------------------------------------------

void TrawlixDlg::HandleUpdate(wxCommandEvent&)
{
    RefreshAddressList();
}

void TrawlixDlg::HandleSaveAsFile(wxCommandEvent&)
{
    if (ShowChooser(*WxSaveFileDialog) != wxID_OK)
        return;
    // Only why the file could not be opened or written is reported, as
    // wxWidgets 3.2 does; the user is told as well that the text was not saved.
    if (!SaveTextToFile(*WxMemo2, WxSaveFileDialog->GetPath()))
        wxLogError(wxT("The text couldn't be saved."));
}

void TrawlixDlg::HandleToClipboard(wxCommandEvent&)
{
    WxMemo2->SelectAll();
    WxMemo2->Copy();
}
