// SearchPDFBuffer over a PDF of 2,000 Flate streams (64 MiB inflated), beside
// inflating the same streams alone into buffers of the same size: what the
// keyword search and the address scan add to zlib's own work.
#include "EmailExtractor.h"
#include "GeneratedData.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdlib.h>
#include <string>
#include <vector>

namespace {

const size_t kStreams = 2000;
const size_t kInflatedSize = size_t(64) << 20;

struct StreamSpan {
    size_t offset;
    size_t length;
};

// The PDF and where each stream's compressed bytes stand in it.
struct GeneratedPdf {
    std::string bytes;
    std::vector<StreamSpan> streams;

    GeneratedPdf()
    {
        // The text is exactly kInflatedSize bytes, since the filler pads it with blanks.
        const std::vector<char> text = MakeTextLike(kInflatedSize, MakeAddresses(200, 1), 16 << 10, 2);
        // 64 MiB over 2,000 streams gives 33,554 bytes a stream; the last takes the rest, 34,418
        // bytes.
        const size_t contentSize = kInflatedSize / kStreams;
        bytes = "%PDF-1.4\n";
        for (size_t i = 0; i < kStreams; ++i) {
            const size_t length = i + 1 < kStreams ? contentSize : text.size() - i * contentSize;
            // compressBound is the worst case; compress lowers size to the bytes it wrote, and the
            // string is cut to that.
            uLongf size = compressBound(static_cast<uLong>(length));
            std::string deflated(size, '\0');
            compress(reinterpret_cast<Bytef*>(&deflated[0]), &size,
                     reinterpret_cast<const Bytef*>(text.data() + i * contentSize),
                     static_cast<uLong>(length));
            deflated.resize(size);
            bytes += std::to_string(i + 1) + " 0 obj\n<< /Length " + std::to_string(size)
                     + " /Filter /FlateDecode >>\nstream\r\n";
            // Recorded after the stream header is appended, so the offset is that of the first
            // compressed byte.
            streams.push_back({bytes.size(), deflated.size()});
            bytes += deflated + "\r\nendstream\nendobj\n";
        }
        bytes += "trailer\n<< /Size " + std::to_string(kStreams + 1) + " >>\n%%EOF\n";
    }
};

GeneratedPdf& Pdf()
{
    // Built on first call, before either benchmark's timed loop starts, and shared by both.
    static GeneratedPdf pdf;
    return pdf;
}

void BM_SearchPDFBuffer(benchmark::State& state)
{
    GeneratedPdf& pdf = Pdf();
    int found = 0;
    for (auto _ : state) {
        CEmailExtractor list;
        found = list.SearchPDFBuffer(&pdf.bytes[0], static_cast<unsigned>(pdf.bytes.size()));
        benchmark::DoNotOptimize(found);
    }
    // Both benchmarks count the inflated size, so their throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kInflatedSize));
    state.counters["addresses"] = found;
}

void BM_InflateOnly(benchmark::State& state)
{
    GeneratedPdf& pdf = Pdf();
    for (auto _ : state) {
        for (const StreamSpan& span : pdf.streams) {
            // Ten times the compressed length as output room; allocating and freeing it is inside
            // the timed loop, as the inflation is.
            const uInt capacity = static_cast<uInt>(span.length * 10);
            Bytef* output = static_cast<Bytef*>(calloc(capacity, 1));
            z_stream stream = {};
            stream.next_in = reinterpret_cast<Bytef*>(&pdf.bytes[span.offset]);
            stream.avail_in = static_cast<uInt>(span.length);
            stream.next_out = output;
            stream.avail_out = capacity;
            if (inflateInit(&stream) == Z_OK) {
                benchmark::DoNotOptimize(inflate(&stream, Z_FINISH));
                inflateEnd(&stream);
            }
            free(output);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kInflatedSize));
}

} // namespace

BENCHMARK(BM_SearchPDFBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InflateOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
