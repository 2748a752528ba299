// The folder walk over 20,000 small files in 200 folders: counting them, and
// scanning them all into a list, in files and bytes per second.
#include "EmailExtractor.h"
#include "GeneratedData.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const int kFolders = 200;
const int kFilesPerFolder = 100;

// Files are slices of two texts; every fourth comes from the one with an
// address about every KiB.
const GeneratedTree& Tree()
{
    static const GeneratedTree tree = [] {
        const std::vector<std::string> pool = MakeAddresses(200, 7);
        const std::vector<char> plain = MakeTextLike(4 << 20, pool, size_t(1) << 40, 8);
        const std::vector<char> withAddresses = MakeTextLike(4 << 20, pool, 1024, 9);
        return GeneratedTree("trawlix-walk-bench", kFolders, kFilesPerFolder,
                             {&withAddresses, &plain, &plain, &plain}, 1024, 7 * 1024, 10);
    }();
    return tree;
}

const int kFiles = kFolders * kFilesPerFolder;

void BM_CountFilesInFolder(benchmark::State& state)
{
    const std::string root = Tree().Root();
    CEmailExtractor extractor;
    int count = 0;
    for (auto _ : state) {
        count = extractor.CountFilesInFolder(root.c_str(), true, "*.*");
        benchmark::DoNotOptimize(count);
    }
    if (count != kFiles)
        state.SkipWithError("the walk did not count every file");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_SearchFolder(benchmark::State& state)
{
    SearchWholeTree(state, Tree(), kFiles);
}

BENCHMARK(BM_CountFilesInFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFolder)->Unit(benchmark::kMillisecond);

} // namespace
