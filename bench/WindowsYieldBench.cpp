// The parts of the Windows dialog's cost between two files, once per file
// of the small files' tree: the safe yield, the disabling and enabling of
// the windows within it, the drain's look at an empty queue, and one label's
// new text. Needs a display (run it under xvfb-run).
#include "GeneratedData.h"
#include "ShownDialog.h"

#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <windows.h>

namespace {

const int kFiles = kSmallFilesTreeFolders * kSmallFilesTreeFilesPerFolder;
const int kScannedLabel = 1038;

// Runs the step once per file, inside an event loop as a scan runs.
template <typename Step>
void EachFile(benchmark::State& state, Step step)
{
    if (!DialogShown(state))
        return;
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (auto _ : state) {
        for (int file = 1; file <= kFiles; ++file)
            step(file);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_SafeYield(benchmark::State& state)
{
    EachFile(state, [](int) { wxSafeYield(NULL, false); });
}

void BM_DisableAndEnable(benchmark::State& state)
{
    EachFile(state, [](int) { const wxWindowDisabler disabled; });
}

void BM_PeekEmptyQueue(benchmark::State& state)
{
    EachFile(state, [](int) {
        MSG message;
        benchmark::DoNotOptimize(PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE));
    });
}

void BM_SetLabel(benchmark::State& state)
{
    EachFile(state, [](int file) {
        static_cast<wxStaticText&>(Dialog().Control(kScannedLabel))
            .SetLabel(wxT("Scanned files: ") + wxString::Format(wxT("%i"), file));
    });
}

BENCHMARK(BM_SafeYield)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisableAndEnable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeekEmptyQueue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetLabel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
