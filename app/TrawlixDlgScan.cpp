// Choosing the folder and running a scan: the walk's per-file callback
// scans each file, lets the program live between files and shows progress.
#include "TrawlixDlg.h"

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>

#include "EngineText.h"
#include "Toolkit.h"

namespace {

// One pair for the whole program, which a scan started inside another one
// resets as well.
std::uint32_t g_scanStartTick = 0;
std::int32_t g_filesScanned = 0;

}  // namespace

// Keeps count of the scans under way and, once the outermost has returned,
// carries out a close request made during them.
class TrawlixDlg::RunningScan {
public:
    explicit RunningScan(TrawlixDlg& dialog) : dialog_(dialog) { ++dialog_.RunningScans; }
    ~RunningScan()
    {
        FitProgressLabels();
        if (--dialog_.RunningScans == 0 && dialog_.DestroyAfterScans)
            dialog_.Destroy();
    }
    RunningScan(const RunningScan&) = delete;
    RunningScan& operator=(const RunningScan&) = delete;

private:
    TrawlixDlg& dialog_;
};

int ScanFileAndReport(const char* path, void* user)
{
    TrawlixDlg& dialog = *static_cast<TrawlixDlg*>(user);
    const int added = dialog.EmailExtractor.SearchFile(path);

    YieldBetweenFiles();

    // Read only now: a scan run inside the yield has reset the counter and
    // the start time and emptied the list.
    g_filesScanned = static_cast<std::int32_t>(static_cast<std::uint32_t>(g_filesScanned) + 1u);
    SetProgressLabel(*dialog.WxStaticText1, wxT("Scanned files: ") + wxString::Format(wxT("%i"), g_filesScanned));
    SetProgressLabel(*dialog.WxStaticText2,
                     wxT("Emails found: ") + wxString::Format(wxT("%i"), dialog.EmailExtractor.m_emailCount));
    // The difference of two wrapping tick counts, read as signed, stays right
    // across a wrap.
    const std::int32_t elapsed = static_cast<std::int32_t>(TickCount() - g_scanStartTick);
    SetProgressLabel(*dialog.WxStaticText3, wxT("(") + wxString::Format(wxT("%i"), elapsed / 1000) + wxT(" seconds)"));
    SetGaugeValue(*dialog.WxGauge1, g_filesScanned);
    return added;
}

// ----------------------------------------------------------------------------
// handlers
// ----------------------------------------------------------------------------

void TrawlixDlg::HandleSelectFolder(wxCommandEvent&)
{
    if (ShowChooser(*WxDirDialog) == wxID_OK)
        WxEdit1->SetValue(WxDirDialog->GetPath());
}

void TrawlixDlg::HandleScan(wxCommandEvent&)
{
    if (WxEdit1->GetValue().empty()) {
        wxMessageDialog warning(NULL, wxT("Please select a folder"), wxT("Trawlix Warning"), wxOK | wxCENTRE,
                                wxDefaultPosition);
        warning.ShowModal();
        return;
    }
    const RunningScan running(*this);

    g_filesScanned = 0;
    // Taken before the count, so the elapsed time includes the counting walk.
    g_scanStartTick = TickCount();
    EmailExtractor.Empty();

    // The walk gets the handler's own copies of the texts, which outlive
    // whatever a handler run inside it does. A folder or patterns the
    // engine's encoding cannot name list no file.
    wxCharBuffer folder;
    wxCharBuffer patterns;
    const bool listable = ToEngineText(WxEdit1->GetValue(), folder)
                          && ToEnginePatterns(WxEdit4->GetValue(), patterns);
    const bool recursive = WxCheckBox1->GetValue();
    const int files = listable ? EmailExtractor.CountFilesInFolder(folder, recursive, patterns) : 0;
    WxGauge1->SetRange(files);
    WxGauge1->SetValue(0);
    WxMemo2->SetValue(wxT(""));
    WxStaticText7->SetLabel(wxT("Emails: "));

    // Nothing was processed since the count, so these are the inputs counted.
    if (listable)
        EmailExtractor.ParseFolder(folder, recursive, patterns, ScanFileAndReport, this);

    RefreshAddressList();
}
