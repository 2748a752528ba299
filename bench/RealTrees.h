// Benchmarks over the machine's own installed folder trees, beside GNU grep
// over the same trees as the baseline. The trees hold whatever the machine
// has installed, so only figures of one run compare.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// An installed tree, and the short name its benchmarks carry.
struct RealTree {
    const char* name;
    const char* path;
};

// Headers, package documentation (PDFs among it), all shared data.
const std::vector<RealTree>& RealTrees();

// `LC_ALL=C grep -r -a -o -h -E` with an address pattern over the tree,
// single-threaded like the engine, its output written to a temporary file:
// grep writing to the null device stops at the first match. Returns the
// number of bytes grep wrote, or -1 when it could not run or failed.
long long GrepTree(const std::string& tree);

// The engine's SearchFolder and grep over one tree; a tree that is not
// installed is skipped with a message.
void BM_SearchFolderTree(benchmark::State& state, const RealTree& tree);
void BM_GrepTree(benchmark::State& state, const RealTree& tree);

// False, and the benchmark skipped, when the tree is not installed.
bool Installed(benchmark::State& state, const RealTree& tree);

// Registers grep's and SearchFolder's benchmarks of the tree, named
// "Grep/<tree>" and "SearchFolder/<tree>", in milliseconds of real time.
// Grep comes first and reads the tree once before it is timed, so none of
// them meets a cold cache.
void RegisterGrepAndSearchFolder(const RealTree& tree);

// Runs the benchmarks the command line selects, then prints for every one
// named "<kind>/<tree>" the ratio of its median real time to that of
// "<baseline>/<tree>". A main of its own.
int RunPrintingRatios(int argc, char** argv, const std::string& baseline);
