// A scan run from the shown main dialog beside the engine's own walk and
// scan of the same small files' tree, and the dialog's scan taken apart into
// its steps: the counting walk, each file's scan, and the yield and progress
// shown after each file, apart and together, so that where a platform spends
// its time per file can be told. Builds for either toolkit; needs a display
// (run it under xvfb-run).
#include "EmailExtractor.h"
#include "GeneratedData.h"
#include "ShownDialog.h"
#include "Toolkit.h"

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace {

const int kFiles = kSmallFilesTreeFolders * kSmallFilesTreeFilesPerFolder;

const int kScannedLabel = 1038;
const int kFoundLabel = 1039;
const int kSecondsLabel = 1040;
const int kGauge = 1037;

const GeneratedTree& Tree()
{
    static const GeneratedTree tree = MakeSmallFilesTree("trawlix-dialog-bench");
    return tree;
}

int Collect(const char* path, void* user)
{
    static_cast<std::vector<std::string>*>(user)->push_back(path);
    return 0;
}

// The files of the tree in the walk's order.
const std::vector<std::string>& Files()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> found;
        CEmailExtractor walker;
        walker.ParseFolder(Tree().Root().c_str(), true, "*.*", Collect, &found);
        return found;
    }();
    return files;
}

void BM_SearchFolder(benchmark::State& state)
{
    SearchWholeTree(state, Tree(), kFiles);
}

void BM_DialogScan(benchmark::State& state)
{
    if (!DialogShown(state))
        return;
    const std::string root = Tree().Root();
    for (auto _ : state)
        Dialog().Scan(root);
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["addresses"] = Dialog().ShownAddresses();
    if (Dialog().CountedFiles() != kFiles)
        state.SkipWithError("the scan did not count every file");
}

// The walk that sets the gauge's range: the folder calls alone.
void BM_CountFiles(benchmark::State& state)
{
    const std::string root = Tree().Root();
    CEmailExtractor extractor;
    int count = 0;
    for (auto _ : state) {
        count = extractor.CountFilesInFolder(root.c_str(), true, "*.*");
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    if (count != kFiles)
        state.SkipWithError("the walk did not count every file");
}

// Each file's open, mapping and scan into the list, without the walk.
void BM_SearchEachFile(benchmark::State& state)
{
    const std::vector<std::string>& files = Files();
    for (auto _ : state) {
        CEmailExtractor extractor;
        for (const std::string& file : files)
            benchmark::DoNotOptimize(extractor.SearchFile(file.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// What a scan shows after a file: three labels and the gauge.
void ReportProgress(ShownDialog& dialog, int file)
{
    SetProgressLabel(static_cast<wxStaticText&>(dialog.Control(kScannedLabel)),
                     wxT("Scanned files: ") + wxString::Format(wxT("%i"), file));
    SetProgressLabel(static_cast<wxStaticText&>(dialog.Control(kFoundLabel)),
                     wxT("Emails found: ") + wxString::Format(wxT("%i"), file / 10));
    SetProgressLabel(static_cast<wxStaticText&>(dialog.Control(kSecondsLabel)),
                     wxT("(") + wxString::Format(wxT("%i"), 0) + wxT(" seconds)"));
    SetGaugeValue(static_cast<wxGauge&>(dialog.Control(kGauge)), file);
}

// A scan's steps between two files, one or both of them, for as many files
// as the tree holds, inside an event loop as a scan runs.
void BetweenFiles(benchmark::State& state, bool yield, bool report)
{
    if (!DialogShown(state))
        return;
    ShownDialog& dialog = Dialog();
    static_cast<wxGauge&>(dialog.Control(kGauge)).SetRange(kFiles);
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (auto _ : state) {
        for (int file = 1; file <= kFiles; ++file) {
            if (yield)
                YieldBetweenFiles();
            if (report)
                ReportProgress(dialog, file);
        }
        FitProgressLabels();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_YieldBetweenFiles(benchmark::State& state)
{
    BetweenFiles(state, true, false);
}

void BM_ReportProgress(benchmark::State& state)
{
    BetweenFiles(state, false, true);
}

// Together, the yield also paints what the report changed.
void BM_YieldAndReport(benchmark::State& state)
{
    BetweenFiles(state, true, true);
}

BENCHMARK(BM_SearchFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DialogScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchEachFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YieldBetweenFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportProgress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YieldAndReport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
