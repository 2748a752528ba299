// The Win32 file calls a scan makes, without the scanning: listing the
// folders of the small files' tree, and opening, sizing, mapping and closing
// each file as CEmailExtractor::SearchFile does, in files per second. On
// Windows they are the system's calls, elsewhere the engine's stand-in.
#include "GeneratedData.h"
#include "platform.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The file calls under test are plain Win32 names on every platform, so these counts come from the
// same generated tree whatever system builds the bench.
const int kFolders = kSmallFilesTreeFolders;
const int kFilesPerFolder = kSmallFilesTreeFilesPerFolder;
const int kFiles = kFolders * kFilesPerFolder;

// Built on the first call and kept for the run, so all three benchmarks share one tree on disk and
// its creation is never timed.
const GeneratedTree& Tree()
{
    static const GeneratedTree tree = MakeSmallFilesTree("trawlix-file-calls-bench");
    return tree;
}

// The folder paths are built from names rather than listed, so they must match the tree's layout;
// a missing folder shows up as a shortfall in BM_ListFolders' check.
std::vector<std::string> Folders()
{
    std::vector<std::string> folders;
    for (int folder = 0; folder < kFolders; ++folder)
        folders.push_back(Tree().Root() + kPathSeparator + "folder" + std::to_string(folder));
    return folders;
}

// Folder-major order, kFilesPerFolder names per folder, kFiles paths in all.
std::vector<std::string> Files()
{
    std::vector<std::string> files;
    for (const std::string& folder : Folders()) {
        for (int file = 0; file < kFilesPerFolder; ++file)
            files.push_back(folder + kPathSeparator + "file" + std::to_string(file) + ".txt");
    }
    return files;
}

// Read-only, opening only an existing file, with the system cache bypassed for reads; a failure
// returns INVALID_HANDLE_VALUE.
HANDLE Open(const std::string& file)
{
    return CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING,
                       nullptr);
}

void BM_ListFolders(benchmark::State& state)
{
    // The patterns are built once, outside the timed loop, so no string work is measured.
    std::vector<std::string> patterns;
    for (const std::string& folder : Folders())
        patterns.push_back(folder + kPathSeparator + "*");
    int entries = 0;
    for (auto _ : state) {
        // Reset each iteration, so the check after the loop tests only the last pass's count.
        entries = 0;
        for (const std::string& pattern : patterns) {
            WIN32_FIND_DATAA entry;
            const HANDLE find = FindFirstFileA(pattern.c_str(), &entry);
            if (find == INVALID_HANDLE_VALUE)
                continue;
            // The do-while also counts the entry that FindFirstFileA itself returned.
            do
                ++entries;
            while (FindNextFileA(find, &entry));
            FindClose(find);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    // Each folder lists "." and ".." besides its files.
    if (entries != kFiles + 2 * kFolders)
        state.SkipWithError("the listings missed entries");
}

void BM_OpenClose(benchmark::State& state)
{
    const std::vector<std::string> files = Files();
    for (auto _ : state) {
        for (const std::string& file : files) {
            const HANDLE opened = Open(file);
            if (opened == INVALID_HANDLE_VALUE) {
                // The first failure ends the benchmark before SetItemsProcessed, so no rate is
                // reported.
                state.SkipWithError("a file did not open");
                return;
            }
            CloseHandle(opened);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_OpenSizeMapClose(benchmark::State& state)
{
    const std::vector<std::string> files = Files();
    for (auto _ : state) {
        for (const std::string& file : files) {
            const HANDLE opened = Open(file);
            DWORD sizeHigh = 0;
            // Passed to DoNotOptimize so that the size call is kept.
            benchmark::DoNotOptimize(GetFileSize(opened, &sizeHigh));
            // Sizes of 0 and 0 map the whole file.
            const HANDLE mapping = CreateFileMappingA(opened, nullptr, PAGE_READONLY, 0, 0, nullptr);
            const LPVOID view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
            if (!view) {
                state.SkipWithError("a file did not map");
                return;
            }
            // Reading the first byte makes the mapping's cost include bringing a page in.
            benchmark::DoNotOptimize(*static_cast<const volatile char*>(view));
            // The view, then the mapping, then the file are released, the reverse of their
            // creation.
            UnmapViewOfFile(view);
            CloseHandle(mapping);
            CloseHandle(opened);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// Wall-clock time per pass over every file.
BENCHMARK(BM_ListFolders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenClose)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenSizeMapClose)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
