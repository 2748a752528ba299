// Generators of the benchmark inputs; see GeneratedData.h.
#include "GeneratedData.h"

#include "EmailExtractor.h"

#include <benchmark/benchmark.h>
#include <string.h>

#include <fstream>
#include <random>
#include <utility>

namespace {

const char* const kTopLevel[] = {"com", "org", "net", "de", "info", "io", "co.uk"};

// Appends exactly `count` lowercase letters drawn from the generator, so the result never holds a
// digit, dot or at sign; a count of zero appends nothing.
void AppendLetters(std::string& out, BenchRng& rng, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        out += static_cast<char>('a' + rng.Below(26));
}

// Collects whole pieces up to a fixed size; blanks fill what is left once
// no further piece fits.
class Filler {
public:
    explicit Filler(size_t size) : m_size(size) { m_out.reserve(size); }

    // A piece that would pass the fixed size is refused whole and nothing of it is added, so
    // callers stop at their first refusal and the output never ends in a cut piece.
    bool Append(const std::string& piece)
    {
        if (m_out.size() + piece.size() > m_size)
            return false;
        m_out.insert(m_out.end(), piece.begin(), piece.end());
        return true;
    }

    size_t Size() const { return m_out.size(); }

    std::vector<char> Finish()
    {
        // Pads with spaces up to the fixed size and hands the buffer over by move, so a filler is
        // finished once and its size afterwards says nothing.
        m_out.resize(m_size, ' ');
        return std::move(m_out);
    }

private:
    size_t m_size;
    std::vector<char> m_out;
};

} // namespace

std::vector<std::string> MakeAddresses(size_t count, uint64_t seed)
{
    BenchRng rng(seed);
    std::vector<std::string> addresses;
    addresses.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The letters before the dot hold no digit, so the index after it
        // makes every local part, and with it every address, distinct.
        std::string address;
        AppendLetters(address, rng, 2 + rng.Below(8));
        address += '.';
        address += std::to_string(i);
        address += '@';
        AppendLetters(address, rng, 3 + rng.Below(8));
        address += '.';
        // The element count comes from sizeof, so an ending added to kTopLevel is drawn without
        // another change here.
        address += kTopLevel[rng.Below(sizeof kTopLevel / sizeof kTopLevel[0])];
        addresses.push_back(address);
    }
    return addresses;
}

std::vector<std::string> MakeAddressesWithCommonPrefix(size_t count)
{
    std::vector<std::string> addresses;
    addresses.reserve(count);
    for (size_t i = 0; i < count; ++i)
        addresses.push_back("newsletter-subscriber." + std::to_string(i) + "@example.com");
    return addresses;
}

std::vector<char> MakeTextLike(size_t size, const std::vector<std::string>& pool,
                               size_t spacing, uint64_t seed)
{
    static const char kPunctuation[] = ",.;:!?()\"'-";
    BenchRng rng(seed);
    Filler out(size);
    // The first address goes in once the output reaches half the spacing, each later one a spacing
    // further on; with spacing 512 the marks are 256, 768, 1280 and so on.
    size_t nextAddress = spacing / 2;
    size_t lineLength = 0;
    std::string word;
    for (;;) {
        word.clear();
        // The output size is only checked between words, so an address starts at the first word
        // boundary at or after its mark.
        if (out.Size() >= nextAddress) {
            word = pool[rng.Below(static_cast<uint32_t>(pool.size()))];
            nextAddress += spacing;
        } else {
            // The sum of two draws of 0 to 5 plus one gives 1 to 11 letters, most often 6.
            uint32_t length = 1 + rng.Below(6) + rng.Below(6);
            AppendLetters(word, rng, length);
            // About one word in 12 gets a capital; the first letter is lowercase, so the shift by
            // 'A' - 'a' makes it uppercase.
            if (rng.Below(12) == 0)
                word[0] = static_cast<char>(word[0] - 'a' + 'A');
            if (rng.Below(8) == 0)
                word += kPunctuation[rng.Below(sizeof kPunctuation - 1)];
        }
        // The count includes the separator; once a line passes 72 bytes its word ends in a line
        // break instead of a blank and the count starts again.
        lineLength += word.size() + 1;
        if (lineLength > 72) {
            word += '\n';
            lineLength = 0;
        } else {
            word += ' ';
        }
        if (!out.Append(word))
            return out.Finish();
    }
}

std::vector<char> MakeRandomBytes(size_t size, uint64_t seed)
{
    BenchRng rng(seed);
    std::vector<char> out(size);
    for (size_t i = 0; i < size; i += 8) {
        uint64_t word = rng.Next();
        // Only the bytes still left are copied, so with size 10 the steps copy 8 and then 2.
        memcpy(out.data() + i, &word, size - i < 8 ? size - i : 8);
    }
    return out;
}

std::vector<char> MakeDenseAtSigns(size_t size, const std::vector<std::string>& pool,
                                   uint64_t seed)
{
    static const char kSeparators[] = " ,;\n";
    BenchRng rng(seed);
    Filler out(size);
    std::string piece;
    for (;;) {
        piece.clear();
        // About one piece in 32 is a valid address from the pool; the rest are letters, an at sign
        // and one of five broken domain forms drawn with equal chance.
        if (rng.Below(32) == 0) {
            piece = pool[rng.Below(static_cast<uint32_t>(pool.size()))];
        } else {
            AppendLetters(piece, rng, 2 + rng.Below(9));
            piece += '@';
            switch (rng.Below(5)) {
            case 0: // a label of one byte
                AppendLetters(piece, rng, 1);
                break;
            case 1: // a single label
                AppendLetters(piece, rng, 3 + rng.Below(8));
                break;
            case 2: // a last label too long
                AppendLetters(piece, rng, 2 + rng.Below(6));
                piece += '.';
                AppendLetters(piece, rng, 5 + rng.Below(4));
                break;
            case 3: // a last label that begins with a digit
                AppendLetters(piece, rng, 2 + rng.Below(6));
                piece += ".9";
                AppendLetters(piece, rng, 1);
                break;
            default: // a dot after the last label
                AppendLetters(piece, rng, 2 + rng.Below(6));
                piece += '.';
                AppendLetters(piece, rng, 2 + rng.Below(3));
                piece += '.';
                break;
            }
        }
        // Every piece ends in one separator; sizeof less one keeps the NUL out of the four drawn
        // from.
        piece += kSeparators[rng.Below(sizeof kSeparators - 1)];
        if (!out.Append(piece))
            return out.Finish();
    }
}

namespace {

std::filesystem::path NewFolderPath(const std::string& name)
{
    // One unseeded random_device value after the name, so the folder name differs from run to run
    // while the files' contents follow only the seed.
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(std::random_device()()));
}

}  // namespace

GeneratedTree::GeneratedTree(const std::string& name, int folders, int filesPerFolder,
                             const std::vector<const std::vector<char>*>& texts, size_t minSize,
                             uint32_t extraSize, uint64_t seed)
    : m_root(NewFolderPath(name))
{
    // Each file takes two draws, size then offset, in a fixed order, so one seed always gives the
    // same slices.
    BenchRng rng(seed);
    for (int folder = 0; folder < folders; ++folder) {
        const std::filesystem::path path = m_root / ("folder" + std::to_string(folder));
        // create_directories also creates the root on the first folder.
        std::filesystem::create_directories(path);
        for (int file = 0; file < filesPerFolder; ++file) {
            const std::vector<char>& text = *texts[static_cast<size_t>(file) % texts.size()];
            // The draw is inclusive of extraSize: 256 and 2047 give 256 to 2303 bytes.
            const size_t size = minSize + rng.Below(extraSize + 1);
            const size_t offset = rng.Below(static_cast<uint32_t>(text.size() - size));
            // The stream is a temporary, closed at the end of this statement, so each file is
            // complete before the next is written.
            std::ofstream(path / ("file" + std::to_string(file) + ".txt"), std::ios::binary)
                .write(text.data() + offset, static_cast<std::streamsize>(size));
            m_bytes += size;
        }
    }
}

GeneratedTree::GeneratedTree(const std::string& name, const std::string& text)
    : m_root(NewFolderPath(name)), m_bytes(text.size())
{
    std::filesystem::create_directories(m_root);
    std::ofstream(m_root / "file0.txt", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

GeneratedTree::~GeneratedTree()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

GeneratedTree MakeSmallFilesTree(const std::string& name)
{
    // One MiB of text from 500 addresses with one about every 512 bytes; the text only needs to
    // live until the constructor has written every file.
    const std::vector<char> text = MakeTextLike(1 << 20, MakeAddresses(500, 21), 512, 22);
    // The copy constructor is deleted, so this relies on the prvalue being built straight into the
    // caller's object.
    return GeneratedTree(name, kSmallFilesTreeFolders, kSmallFilesTreeFilesPerFolder, {&text}, 256, 2 * 1024 - 1,
                         23);
}

void SearchWholeTree(benchmark::State& state, const GeneratedTree& tree, int files)
{
    const std::string root = tree.Root();
    int found = 0;
    for (auto _ : state) {
        // A new extractor each iteration keeps every scan storing all addresses again; the counter
        // reports the last iteration's count.
        CEmailExtractor extractor;
        found = extractor.SearchFolder(root.c_str(), true, "*.*");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * files);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tree.Bytes()));
    state.counters["addresses"] = found;
}
