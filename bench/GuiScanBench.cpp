// A scan run from the shown main dialog over the machine's installed trees,
// beside the engine and grep. Needs an X display (run it under xvfb-run).
#include "RealTrees.h"
#include "ShownDialog.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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
