// A scan run from the shown main dialog, with its yields and progress
// updates after every file, beside the engine's own walk and scan of the
// same 5,000 small files. Needs an X display (run it under xvfb-run).
#include "EmailExtractor.h"
#include "GeneratedData.h"
#include "TrawlixDlg.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace {

const int kFolders = 50;
const int kFilesPerFolder = 100;
const int kFiles = kFolders * kFilesPerFolder;

const GeneratedTree& Tree()
{
    static const GeneratedTree tree = [] {
        const std::vector<char> text = MakeTextLike(1 << 20, MakeAddresses(500, 21), 512, 22);
        return GeneratedTree("trawlix-gui-bench", kFolders, kFilesPerFolder, {&text}, 256,
                             2 * 1024 - 1, 23);
    }();
    return tree;
}

// wxWidgets started once and the dialog shown as the program shows it,
// with the tree's folder in its folder box.
class ShownDialog {
public:
    ShownDialog()
    {
        static char programName[] = "gui_scan_bench";
        static char* argv[] = {programName, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        started_ = wxEntryStart(argc, argv);
        if (!started_)
            return;
        dialog_ = new TrawlixDlg(NULL, 1, wxT("Trawlix1"), wxDefaultPosition, wxDefaultSize,
                                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxDIALOG_NO_PARENT);
        wxTheApp->SetTopWindow(dialog_);
        dialog_->Show(true);
        static_cast<wxTextCtrl*>(dialog_->FindWindow(1025))->SetValue(wxString::FromUTF8(Tree().Root()));
    }
    ~ShownDialog()
    {
        if (!started_)
            return;
        dialog_->Destroy();
        wxTheApp->ProcessIdle();
        wxEntryCleanup();
    }

    bool Started() const { return started_; }

    // A click on "Scan", as its button hands it to the dialog, inside an
    // event loop as the program's handlers run.
    void Scan()
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        wxWindow* button = dialog_->FindWindow(1036);
        wxCommandEvent click(wxEVT_BUTTON, 1036);
        click.SetEventObject(button);
        button->HandleWindowEvent(click);
    }

    int ShownAddresses() const
    {
        const wxString box = static_cast<wxTextCtrl*>(dialog_->FindWindow(1042))->GetValue();
        return static_cast<int>(box.Freq(wxT('\n')));
    }

private:
    bool started_ = false;
    TrawlixDlg* dialog_ = nullptr;
};

ShownDialog& Dialog()
{
    static ShownDialog dialog;
    return dialog;
}

void BM_SearchFolder(benchmark::State& state)
{
    const std::string root = Tree().Root();
    int found = 0;
    for (auto _ : state) {
        CEmailExtractor extractor;
        found = extractor.SearchFolder(root.c_str(), true, "*.*");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["addresses"] = found;
}

void BM_DialogScan(benchmark::State& state)
{
    ShownDialog& dialog = Dialog();
    if (!dialog.Started()) {
        state.SkipWithError("no X display to show the dialog on");
        return;
    }
    for (auto _ : state)
        dialog.Scan();
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["addresses"] = dialog.ShownAddresses();
}

BENCHMARK(BM_SearchFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DialogScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
