// SearchBuffer's throughput over three kinds of 64 MiB buffers, each beside
// counting the same buffer's at signs with memchr, the limit of any scan
// anchored on them.
#include "EmailExtractor.h"
#include "GeneratedData.h"

#include <benchmark/benchmark.h>

#include <string.h>

namespace {

const size_t kBufferSize = size_t(64) << 20;

enum class Input { Text, Random, Dense };

const std::vector<std::string>& AddressPool()
{
    static const std::vector<std::string> pool = MakeAddresses(200, 1);
    return pool;
}

// Generated on first use and kept for the whole run.
std::vector<char>& Buffer(Input input)
{
    switch (input) {
    case Input::Text: {
        static std::vector<char> text = MakeTextLike(kBufferSize, AddressPool(), 16 << 10, 2);
        return text;
    }
    case Input::Random: {
        static std::vector<char> random = MakeRandomBytes(kBufferSize, 3);
        return random;
    }
    case Input::Dense:
        break;
    }
    static std::vector<char> dense = MakeDenseAtSigns(kBufferSize, AddressPool(), 4);
    return dense;
}

void BM_CountAtSigns(benchmark::State& state, Input input)
{
    const std::vector<char>& buffer = Buffer(input);
    const char* end = buffer.data() + buffer.size();
    size_t count = 0;
    for (auto _ : state) {
        count = 0;
        const char* p = buffer.data();
        while ((p = static_cast<const char*>(memchr(p, '@', static_cast<size_t>(end - p))))) {
            ++count;
            ++p;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
    state.counters["at_signs"] = static_cast<double>(count);
}

void BM_SearchBuffer(benchmark::State& state, Input input)
{
    std::vector<char>& buffer = Buffer(input);
    const unsigned int length = static_cast<unsigned int>(buffer.size());
    // One warm-up scan stores every address of the buffer, so the timed scans
    // measure the recogniser and the refusal of known addresses, never the
    // growth of the list.
    CEmailExtractor extractor;
    extractor.SearchBuffer(buffer.data(), length);
    for (auto _ : state) {
        int stored = extractor.SearchBuffer(buffer.data(), length);
        benchmark::DoNotOptimize(stored);
        if (stored != 0)
            state.SkipWithError("a timed scan stored an address");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
    state.counters["addresses"] = extractor.m_emailCount;
}

} // namespace

BENCHMARK_CAPTURE(BM_CountAtSigns, text, Input::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchBuffer, text, Input::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountAtSigns, random, Input::Random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchBuffer, random, Input::Random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountAtSigns, dense, Input::Dense)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchBuffer, dense, Input::Dense)->Unit(benchmark::kMillisecond);
