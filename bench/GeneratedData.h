// Deterministic generated inputs for the benchmarks: the same seed gives the
// same bytes on every machine and in every run.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <filesystem>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

// splitmix64: small, fast and good enough to make bytes look random.
class BenchRng {
public:
    explicit BenchRng(uint64_t seed) : m_state(seed) {}

    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A value in [0, bound).
    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Next() % bound); }

private:
    uint64_t m_state;
};

// `count` valid, pairwise distinct addresses with varied first letters, none
// beginning with another (so none keeps another out of the list).
std::vector<std::string> MakeAddresses(size_t count, uint64_t seed);

// The same, but all beginning with one long common prefix, so that a cheap
// test of the first byte rejects none of them.
std::vector<std::string> MakeAddressesWithCommonPrefix(size_t count);

// Words, punctuation and line breaks, with an address from `pool` about
// every `spacing` bytes; no other at sign.
std::vector<char> MakeTextLike(size_t size, const std::vector<std::string>& pool,
                               size_t spacing, uint64_t seed);

// Uniformly random bytes.
std::vector<char> MakeRandomBytes(size_t size, uint64_t seed);

// Short words joined by at signs, about one byte in 16 an at sign; nearly all
// of them start a domain that fails, a few a valid address from `pool`.
std::vector<char> MakeDenseAtSigns(size_t size, const std::vector<std::string>& pool,
                                   uint64_t seed);

// A tree of `folders` folders of `filesPerFolder` files each, written under
// the temporary folder in a folder of a random name (so two runs never share
// it) and removed with its contents when the object goes. File n of a folder
// is a slice of texts[n % texts.size()], of minSize to minSize + extraSize
// bytes.
class GeneratedTree {
public:
    GeneratedTree(const std::string& name, int folders, int filesPerFolder,
                  const std::vector<const std::vector<char>*>& texts, size_t minSize,
                  uint32_t extraSize, uint64_t seed);
    // A folder of one file, "file0.txt", that holds the text.
    GeneratedTree(const std::string& name, const std::string& text);
    ~GeneratedTree();
    GeneratedTree(const GeneratedTree&) = delete;
    GeneratedTree& operator=(const GeneratedTree&) = delete;

    std::string Root() const { return m_root.string(); }
    size_t Bytes() const { return m_bytes; }

private:
    std::filesystem::path m_root;
    size_t m_bytes = 0;
};

// The tree of the benchmarks of a scan's cost per file: 5,000 files of 256 to
// 2,303 bytes of text with an address about every 512 bytes, named
// "file0.txt" to "file99.txt" in 50 folders "folder0" to "folder49".
const int kSmallFilesTreeFolders = 50;
const int kSmallFilesTreeFilesPerFolder = 100;
GeneratedTree MakeSmallFilesTree(const std::string& name);

// The engine's SearchFolder over the whole tree of `files` files, once in
// each of the state's iterations, counting files and bytes, and the
// addresses it found.
void SearchWholeTree(benchmark::State& state, const GeneratedTree& tree, int files);
