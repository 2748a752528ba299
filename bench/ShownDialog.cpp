// The shown main dialog of the benchmarks; see ShownDialog.h.
#include "ShownDialog.h"

#include "TrawlixDlg.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/init.h>
#include <wx/textctrl.h>

namespace {

// The ids the dialog's controls carry; FindWindow looks them up by these numbers.
const int kFolderBox = 1025;
const int kScanButton = 1036;
const int kGauge = 1037;
const int kAddressBox = 1042;

}  // namespace

ShownDialog::ShownDialog()
{
    static char programName[] = "trawlix_bench";
    // Static so the array outlives this constructor.
    static char* argv[] = {programName, nullptr};
    int argc = 1;
    // Installed before wxEntryStart so a plain application object is used; when start fails, no
    // dialog is made and the pointer stays null.
    wxApp::SetInstance(new wxApp);
    started_ = wxEntryStart(argc, argv);
    if (!started_)
        return;
    dialog_ = new TrawlixDlg(NULL, 1, wxT("Trawlix1"), wxDefaultPosition, wxDefaultSize,
                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxDIALOG_NO_PARENT);
    wxTheApp->SetTopWindow(dialog_);
    dialog_->Show(true);
}

ShownDialog::~ShownDialog()
{
    if (!started_)
        return;
    dialog_->Destroy();
    // Destroy only schedules the dialog's deletion; the idle pass runs it before wxWidgets is
    // cleaned up.
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
}

void ShownDialog::Click(int id)
{
    wxEventLoop loop;
    // Makes this loop the active one while the handler runs; the activator restores the previous
    // one on leaving.
    wxEventLoopActivator active(&loop);
    wxWindow& button = Control(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(&button);
    button.HandleWindowEvent(click);
}

void ShownDialog::Scan(const std::string& folder)
{
    static_cast<wxTextCtrl&>(Control(kFolderBox)).SetValue(wxString::FromUTF8(folder));
    Click(kScanButton);
}

wxWindow& ShownDialog::Control(int id) const
{
    return *dialog_->FindWindow(id);
}

int ShownDialog::ShownAddresses() const
{
    const wxString box = static_cast<wxTextCtrl&>(Control(kAddressBox)).GetValue();
    // Counts line breaks, so each address line ending in one counts once.
    return static_cast<int>(box.Freq(wxT('\n')));
}

int ShownDialog::CountedFiles() const
{
    return static_cast<wxGauge&>(Control(kGauge)).GetRange();
}

ShownDialog& Dialog()
{
    // Made on first use and destroyed when the program exits.
    static ShownDialog dialog;
    return dialog;
}

bool DialogShown(benchmark::State& state)
{
    if (Dialog().Started())
        return true;
    state.SkipWithError("no display to show the dialog on");
    return false;
}
