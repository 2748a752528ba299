// The folder walk over 20,000 small files in 200 folders: counting them, and
// scanning them all into a list, in files and bytes per second.
#include "EmailExtractor.h"
#include "GeneratedData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const int kFolders = 200;
const int kFilesPerFolder = 100;

// Written on first use under the temporary folder, in a folder of a random
// name so two runs never share it, and removed when the run ends.
class GeneratedTree {
public:
    GeneratedTree()
        : root_(std::filesystem::temp_directory_path()
                / ("trawlix-walk-bench-" + std::to_string(std::random_device()())))
    {
        const std::vector<std::string> pool = MakeAddresses(200, 7);
        // Files are slices of two texts; every fourth comes from the one
        // with an address about every KiB.
        const std::vector<char> plain = MakeTextLike(4 << 20, pool, size_t(1) << 40, 8);
        const std::vector<char> withAddresses = MakeTextLike(4 << 20, pool, 1024, 9);
        BenchRng rng(10);
        for (int folder = 0; folder < kFolders; ++folder) {
            std::filesystem::path path = root_ / ("folder" + std::to_string(folder));
            std::filesystem::create_directories(path);
            for (int file = 0; file < kFilesPerFolder; ++file) {
                const std::vector<char>& text = file % 4 == 0 ? withAddresses : plain;
                size_t size = 1024 + rng.Below(7 * 1024 + 1);
                size_t offset = rng.Below(static_cast<uint32_t>(text.size() - size));
                std::ofstream(path / ("file" + std::to_string(file) + ".txt"), std::ios::binary)
                    .write(text.data() + offset, static_cast<std::streamsize>(size));
                bytes_ += size;
            }
        }
    }
    ~GeneratedTree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string Root() const { return root_.string(); }
    size_t Bytes() const { return bytes_; }

private:
    std::filesystem::path root_;
    size_t bytes_ = 0;
};

const GeneratedTree& Tree()
{
    static const GeneratedTree tree;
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
    const std::string root = Tree().Root();
    int found = 0;
    for (auto _ : state) {
        CEmailExtractor extractor;
        found = extractor.SearchFolder(root.c_str(), true, "*.*");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Tree().Bytes()));
    state.counters["addresses"] = found;
}

BENCHMARK(BM_CountFilesInFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFolder)->Unit(benchmark::kMillisecond);

} // namespace
