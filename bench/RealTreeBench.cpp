// SearchFolder over folder trees this machine has installed, beside GNU grep
// -r with an address pattern over the same trees (both single-threaded),
// and the ratio of their medians for each tree.
#include "EmailExtractor.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kTrees[] = {"/usr/include", "/usr/share/doc", "/usr/share"};

// grep writes what it finds to a file: on the null device it would stop at
// the first match.
std::string GrepOutput()
{
    static const std::string path = (std::filesystem::temp_directory_path()
                                     / ("trawlix-grep-" + std::to_string(getpid()))).string();
    return path;
}

// True when grep ran to its end, with or without matches.
bool RunGrep(const char* tree)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, GrepOutput().c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Unreadable files and dangling links are the tree's, not grep's failure.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"grep", "-r", "-a", "-o", "-h", "-E",
                          "[[:alnum:]._%+-]+@[[:alnum:].-]+\\.[[:alpha:]]{2,}", tree, nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "grep", &actions, nullptr,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) <= 2;
}

void BM_SearchFolder(benchmark::State& state, const char* tree)
{
    int found = 0;
    for (auto _ : state) {
        CEmailExtractor list;
        found = list.SearchFolder(tree, true, "*.*");
        benchmark::DoNotOptimize(found);
    }
    CEmailExtractor counter;
    state.counters["files"] = counter.CountFilesInFolder(tree, true, "*.*");
    state.counters["addresses"] = found;
}

void BM_GrepRecursive(benchmark::State& state, const char* tree)
{
    for (auto _ : state) {
        if (!RunGrep(tree)) {
            state.SkipWithError("grep did not run");
            break;
        }
    }
}

// The console's report, then each tree's SearchFolder time over grep's, of
// the medians when repeated.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                  : run.repetitions <= 1)
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printf("\nSearchFolder over grep -r, real time:\n");
        for (const char* tree : kTrees) {
            const auto ours = times_.find(std::string("SearchFolder") + tree);
            const auto grep = times_.find(std::string("GrepRecursive") + tree);
            if (ours != times_.end() && grep != times_.end())
                printf("  %-16s %6.2fx\n", tree, ours->second / grep->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // grep's byte-wise matching, as the engine's.
    setenv("LC_ALL", "C", 1);
    benchmark::Initialize(&argc, argv);
    for (const char* tree : kTrees) {
        if (!std::filesystem::is_directory(tree))
            continue;
        // One pass first, so every measured run finds the tree in the caches.
        RunGrep(tree);
        benchmark::RegisterBenchmark((std::string("SearchFolder") + tree).c_str(),
                                     BM_SearchFolder, tree)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark((std::string("GrepRecursive") + tree).c_str(),
                                     BM_GrepRecursive, tree)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(GrepOutput());
    return 0;
}
