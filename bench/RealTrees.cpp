// The installed trees, the grep baseline and the ratio table; see RealTrees.h.
#include "RealTrees.h"

#include "EmailExtractor.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

// The process environment that CLocaleEnvironment copies pointers from.
extern char** environ;

namespace {

// The run of address characters before and after an at sign, as a scan
// would take it; grep prints every occurrence, not each address once.
const char kAddressPattern[] = "[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}";

// A file that is gone again when the object goes.
class TemporaryFile {
public:
    // mkstemp rewrites the six X's in place, so the path is kept as a writable NUL-terminated
    // buffer; on failure the descriptor stays -1.
    TemporaryFile()
    {
        const std::string pattern = std::string(P_tmpdir) + "/trawlix-grep-XXXXXX";
        path_.assign(pattern.begin(), pattern.end());
        path_.push_back('\0');
        fd_ = mkstemp(path_.data());
    }
    ~TemporaryFile()
    {
        // Nothing was created when mkstemp failed, so there is nothing to close or unlink.
        if (fd_ < 0)
            return;
        close(fd_);
        unlink(path_.data());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }

private:
    std::vector<char> path_;
    int fd_ = -1;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// This process's environment with the C locale for everything, so that
// grep reads bytes, not characters.
std::vector<char*> CLocaleEnvironment()
{
    // Static so the pointer stays valid after return; the vector holds pointers into environ and
    // this string, not copies.
    static char cLocale[] = "LC_ALL=C";
    std::vector<char*> entries;
    for (char** entry = environ; *entry; ++entry) {
        // Any existing LC_ALL entry is dropped, leaving exactly one; LC_ALL overrides LANG and the
        // other locale variables, which stay.
        if (strncmp(*entry, "LC_ALL=", 7) != 0)
            entries.push_back(*entry);
    }
    entries.push_back(cLocale);
    // posix_spawn needs the environment list ended by a null pointer.
    entries.push_back(nullptr);
    return entries;
}

// Keeps each benchmark's median real time, or its only run's, in seconds,
// and prints the ratios once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // The adjusted time is in the run's own unit; dividing by that unit's multiplier gives
            // seconds, e.g. 250 ms over 1e3 is 0.25 s.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Plain iterations and medians go to separate maps, both keyed by the registered name
            // such as "Grep/usr/include"; with repetitions each plain run overwrites the last.
            if (run.run_type == Run::RT_Iteration)
                single_[run.run_name.function_name] = seconds;
            else if (run.aggregate_name == "median")
                median_[run.run_name.function_name] = seconds;
        }
    }

    void PrintRatios(const std::string& baseline) const
    {
        printf("\nmedian real time against %s over the same tree:\n", baseline.c_str());
        for (const auto& [name, seconds] : Times()) {
            const size_t slash = name.find('/');
            // The part before the first slash is the kind: "SearchFolder/usr/include" looks up
            // "Grep/usr/include", and the baseline's own rows and names without a slash are passed
            // over.
            if (slash == std::string::npos || name.compare(0, slash, baseline) == 0)
                continue;
            const auto base = Times().find(baseline + name.substr(slash));
            if (base == Times().end())
                continue;
            printf("  %-28s %8.3f s   %s %8.3f s   %6.2fx\n", name.c_str(), seconds, baseline.c_str(), base->second,
                   seconds / base->second);
        }
    }

private:
    // Medians exist only when repetitions were asked for; otherwise the single runs' times are
    // used.
    const std::map<std::string, double>& Times() const { return median_.empty() ? single_ : median_; }

    std::map<std::string, double> single_, median_;
};

}  // namespace

const std::vector<RealTree>& RealTrees()
{
    static const std::vector<RealTree> trees = {
        {"usr/include", "/usr/include"},
        {"usr/share/doc", "/usr/share/doc"},
        {"usr/share", "/usr/share"},
    };
    return trees;
}

long long GrepTree(const std::string& tree)
{
    const TemporaryFile output;
    if (output.fd() < 0)
        return -1;
    SpawnActions actions;
    // The child's standard output becomes the temporary file, whose size afterwards is what grep
    // wrote.
    posix_spawn_file_actions_adddup2(actions.get(), output.fd(), STDOUT_FILENO);
    // posix_spawnp takes char* const arguments, so each is a writable array or the data of a
    // string copied here.
    char grep[] = "grep", recursive[] = "-r", binaryAsText[] = "-a", onlyMatches[] = "-o", noNames[] = "-h",
         extended[] = "-E";
    std::string pattern = kAddressPattern, folder = tree;
    char* const arguments[] = {grep, recursive, binaryAsText, onlyMatches, noNames, extended,
                               pattern.data(), folder.data(), nullptr};
    std::vector<char*> environment = CLocaleEnvironment();
    pid_t child = 0;
    if (posix_spawnp(&child, grep, actions.get(), nullptr, arguments, environment.data()) != 0)
        return -1;
    int status = 0;
    // grep exits with 1 when nothing matched, which still counts as a run; only an abnormal end or
    // a status above 1 fails.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    struct stat written;
    return fstat(output.fd(), &written) == 0 ? static_cast<long long>(written.st_size) : -1;
}

bool Installed(benchmark::State& state, const RealTree& tree)
{
    if (std::filesystem::is_directory(tree.path))
        return true;
    state.SkipWithError("the tree is not installed");
    return false;
}

void BM_SearchFolderTree(benchmark::State& state, const RealTree& tree)
{
    if (!Installed(state, tree))
        return;
    int found = 0;
    for (auto _ : state) {
        CEmailExtractor extractor;
        found = extractor.SearchFolder(tree.path, true, "*.*");
        benchmark::DoNotOptimize(found);
    }
    state.counters["addresses"] = found;
}

void BM_GrepTree(benchmark::State& state, const RealTree& tree)
{
    if (!Installed(state, tree))
        return;
    long long written = 0;
    for (auto _ : state) {
        written = GrepTree(tree.path);
        // The first failing run stops the benchmark, so a missing grep is reported once and never
        // timed.
        if (written < 0) {
            state.SkipWithError("grep did not run");
            return;
        }
    }
    state.counters["output_bytes"] = static_cast<double>(written);
}

void RegisterGrepAndSearchFolder(const RealTree& tree)
{
    const std::string name = tree.name;
    benchmark::RegisterBenchmark(("Grep/" + name).c_str(), BM_GrepTree, tree)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinWarmUpTime(1e-6);
    benchmark::RegisterBenchmark(("SearchFolder/" + name).c_str(), BM_SearchFolderTree, tree)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

int RunPrintingRatios(int argc, char** argv, const std::string& baseline)
{
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows; anything left is reported and ends the program with
    // status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed only after every selected benchmark has reported, so each ratio can find its
    // baseline.
    reporter.PrintRatios(baseline);
    benchmark::Shutdown();
    return 0;
}
