// A scan run from the shown main dialog, with its yields and progress
// updates after every file, beside the engine's own walk and scan of the
// same 5,000 small files, and over the machine's installed trees beside
// the engine and grep. Needs an X display (run it under xvfb-run).
#include "EmailExtractor.h"
#include "GeneratedData.h"
#include "RealTrees.h"
#include "TrawlixDlg.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include <filesystem>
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

// wxWidgets started once and the dialog shown as the program shows it.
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

    // The folder put into the folder box and a click on "Scan", as its
    // button hands it to the dialog, inside an event loop as the program's
    // handlers run.
    void Scan(const std::string& folder)
    {
        static_cast<wxTextCtrl*>(dialog_->FindWindow(1025))->SetValue(wxString::FromUTF8(folder));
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

    // The last scan's count of files, the gauge's range.
    int CountedFiles() const { return static_cast<wxGauge*>(dialog_->FindWindow(1037))->GetRange(); }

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
    const std::string root = Tree().Root();
    for (auto _ : state)
        dialog.Scan(root);
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["addresses"] = dialog.ShownAddresses();
}

BENCHMARK(BM_SearchFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DialogScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DialogScanTree(benchmark::State& state, const RealTree& tree)
{
    ShownDialog& dialog = Dialog();
    if (!dialog.Started()) {
        state.SkipWithError("no X display to show the dialog on");
        return;
    }
    if (!Installed(state, tree))
        return;
    for (auto _ : state)
        dialog.Scan(tree.path);
    state.counters["files"] = dialog.CountedFiles();
    state.counters["addresses"] = dialog.ShownAddresses();
}

}  // namespace

// Each tree's three benchmarks one after another, so that they meet the
// same page cache, and their ratios to grep at the end.
int main(int argc, char** argv)
{
    for (const RealTree& tree : RealTrees()) {
        RegisterGrepAndSearchFolder(tree);
        benchmark::RegisterBenchmark((std::string("DialogScan/") + tree.name).c_str(), BM_DialogScanTree, tree)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return RunPrintingRatios(argc, argv, "Grep");
}
