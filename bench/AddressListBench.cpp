// Add's linear duplicate test: storing n distinct addresses (n(n-1)/2
// comparisons), and offering one already stored that only the last entry of a
// full list matches (n comparisons).
#include "EmailExtractor.h"
#include "GeneratedData.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace {

const size_t kMostAddresses = 50000;

// range(1): 0 for addresses with varied first letters, 1 for addresses that
// all share a long prefix and so pass the first-byte test.
const std::vector<std::string>& Addresses(int64_t shape)
{
    static const std::vector<std::string> varied = MakeAddresses(kMostAddresses, 5);
    static const std::vector<std::string> prefixed = MakeAddressesWithCommonPrefix(kMostAddresses);
    return shape == 0 ? varied : prefixed;
}

benchmark::Counter PerComparison(double comparisonsPerIteration)
{
    return benchmark::Counter(comparisonsPerIteration,
                              benchmark::Counter::kIsIterationInvariantRate
                                  | benchmark::Counter::kInvert);
}

// False when a distinct address was refused.
bool StoreAll(CEmailExtractor& extractor, const std::vector<std::string>& addresses, size_t n)
{
    bool allStored = true;
    for (size_t i = 0; i < n; ++i)
        allStored &= extractor.Add(addresses[i].data(), static_cast<int>(addresses[i].size()));
    return allStored;
}

// Filling a list of 50,000 prefixed addresses takes half a minute, so each
// full list is filled once per run and kept for every repetition.
CEmailExtractor* FullList(size_t n, int64_t shape)
{
    static std::map<std::pair<size_t, int64_t>, std::unique_ptr<CEmailExtractor>> lists;
    std::unique_ptr<CEmailExtractor>& list = lists[{n, shape}];
    if (!list) {
        list = std::make_unique<CEmailExtractor>();
        if (!StoreAll(*list, Addresses(shape), n)) {
            list.reset();
            return nullptr;
        }
    }
    return list.get();
}

// The time includes each stored address's allocation and copy.
void BM_StoreDistinct(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const std::vector<std::string>& addresses = Addresses(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto extractor = std::make_unique<CEmailExtractor>();
        state.ResumeTiming();
        if (!StoreAll(*extractor, addresses, n))
            state.SkipWithError("a distinct address was refused");
        state.PauseTiming();
        extractor.reset();
        state.ResumeTiming();
    }
    state.counters["per_comparison"] = PerComparison(double(n) * double(n - 1) / 2);
}

void BM_OfferKnown(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    // Add refuses without changing the list, so the shared list stays full.
    CEmailExtractor* extractor = FullList(n, state.range(1));
    if (!extractor) {
        state.SkipWithError("a distinct address was refused");
        return;
    }
    const std::string& last = Addresses(state.range(1))[n - 1];
    for (auto _ : state) {
        bool stored = extractor->Add(last.data(), static_cast<int>(last.size()));
        benchmark::DoNotOptimize(stored);
        if (stored)
            state.SkipWithError("a known address was stored again");
    }
    state.counters["per_comparison"] = PerComparison(double(n));
}

} // namespace

// Storing 50,000 prefixed addresses takes half a minute per iteration; the
// prefixed cost per comparison at that size is measured by BM_OfferKnown.
BENCHMARK(BM_StoreDistinct)
    ->ArgNames({"n", "prefixed"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({50000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfferKnown)
    ->ArgNames({"n", "prefixed"})
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
