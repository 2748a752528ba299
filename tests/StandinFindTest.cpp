// The stand-in's folder listing on this platform: its wildcard rules, order,
// attributes and reparse tags; and the walk over it: links, long patterns, descriptors,
// and a model of its visits over random trees.
#include "EmailExtractor.h"
#include "TestFiles.h"
#include "wildcard.h"
#include "win32_standin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
typedef std::vector<std::string> Names;

TEST(StandinWildcard, MatchesNamesByTheListingsRules)
{
    struct Case {
        const char* pattern;
        Names matches;
        Names mismatches;
    };
    // Each case gives a pattern, the names it must take and the names it must refuse; "?" takes
    // even the empty name, while "*a" refuses it.
    const Case cases[] = {
        {"*", {"a.txt", "README", ".hidden", ".", ".."}, {}},
        {"*.*", {"a.txt", "README", ".hidden", ".", "..", "a."}, {}},
        {"*.txt", {"a.txt", "B.TXT", "x.y.txt", ".txt"}, {"a.txt.bak", "atxt", "a.txtx"}},
        {"*.", {"README", "a."}, {"a.txt", ".hidden"}},
        {"a.*", {"a.txt", "a", "A.", "a.b.c"}, {"ab.txt", "ba"}},
        {"a?.txt", {"ab.txt", "a.txt"}, {"abc.txt", "b.txt"}},
        {"a??", {"a", "ab", "abc", "a.."}, {"abcd", "ab.c", "b"}},
        {"?", {"a", ".", ""}, {"ab", ".."}},
        {"a.?", {"a.b", "a", "a."}, {"a.bc", "ab"}},
        {"*.tx?", {"a.txt", "a.tx"}, {"a.txtx", "a.t"}},
        {"*.b*", {"a.bc.d", "x.b"}, {"a.c"}},
        {"*a", {"a", "ba", "b.a"}, {"ab", ""}},
        {"a*b", {"ab", "axxb", "a.b"}, {"abc", "ba"}},
        {"ABC", {"abc", "aBc"}, {"abd", "abcd"}},
        {"[ab]", {"[AB]"}, {"a"}},
        {"caf\xC9", {"caf\xC9"}, {"caf\xE9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pattern \"") + c.pattern + "\"");
        for (const std::string& name : c.matches)
            EXPECT_TRUE(NameMatchesPattern(name.c_str(), c.pattern)) << name;
        for (const std::string& name : c.mismatches)
            EXPECT_FALSE(NameMatchesPattern(name.c_str(), c.pattern)) << name;
    }
}

// With 200 stars, a matcher that retried every span for every star would take time growing
// exponentially; the test only finishes if the matcher's cost stays bounded.
TEST(StandinWildcard, ManyWildcardsDoNotBlowUp)
{
    const std::string name(255, 'a');
    std::string stars;
    for (int i = 0; i < 200; ++i)
        stars += "*a";
    // The name has no 'b', so every way of placing the 200 stars fails and all of them must be
    // given up.
    EXPECT_FALSE(NameMatchesPattern(name.c_str(), (stars + "b").c_str()));
    // The first 100 characters are 50 "*a" pairs, each taking one 'a' of the name.
    EXPECT_TRUE(NameMatchesPattern(name.c_str(), stars.substr(0, 100).c_str()));
    EXPECT_FALSE(NameMatchesPattern(name.c_str(), std::string(10000, '*').append(".b").c_str()));
    // 300 question marks outrun the 255-character name; the 45 left over match nothing.
    EXPECT_TRUE(NameMatchesPattern(name.c_str(), std::string(300, '?').c_str()));
}

// What a listing tells of an entry: its attributes and reparse tag.
struct Kind {
    DWORD attributes;
    DWORD reparseTag;
    // Needed for EXPECT_EQ on the maps of Kind in the listing test.
    bool operator==(const Kind& other) const
    {
        return attributes == other.attributes && reparseTag == other.reparseTag;
    }
};

// Lets gtest print a Kind in hex when a comparison fails, instead of its raw bytes.
void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << std::hex << "{0x" << kind.attributes << ", 0x" << kind.reparseTag << "}";
}

// The names and kinds that one listing gives, in its order.
std::vector<std::pair<std::string, Kind>> List(const std::string& pattern)
{
    std::vector<std::pair<std::string, Kind>> entries;
    WIN32_FIND_DATAA record;
    HANDLE find = FindFirstFileA(pattern.c_str(), &record);
    // A listing that finds nothing and one whose folder is missing both give an empty list here;
    // the test of failures checks the handle itself.
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    // A do-while loop, because FindFirstFileA has already filled the record with the first entry.
    do {
        EXPECT_STREQ(record.cAlternateFileName, "");
        // The tag is taken from dwReserved0 only when the entry is a reparse point; otherwise it
        // counts as 0.
        const DWORD tag = (record.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            ? record.dwReserved0 : 0;
        entries.emplace_back(record.cFileName, Kind{record.dwFileAttributes, tag});
    } while (FindNextFileA(find, &record));
    // Once FindNextFileA has failed, it must keep failing rather than start over.
    EXPECT_FALSE(FindNextFileA(find, &record));
    EXPECT_TRUE(FindClose(find));
    return entries;
}

Names NamesOf(const std::vector<std::pair<std::string, Kind>>& entries)
{
    Names names;
    for (const auto& entry : entries)
        names.push_back(entry.first);
    return names;
}

// Raw readdir order, "." and ".." included: the order a listing by "*" must keep.
Names ReaddirOrder(const std::string& folder)
{
    Names names;
    DIR* listing = opendir(folder.c_str());
    while (const dirent* entry = readdir(listing))
        names.push_back(entry->d_name);
    closedir(listing);
    return names;
}

TEST(StandinFind, ListsInReaddirOrderWithTheFolderAndLinkAttributes)
{
    TempDir dir;
    const std::string root = dir.path().string();
    WriteBytes(dir / "a.txt", "x");
    WriteBytes(dir / ".hidden", "x");
    fs::create_directory(dir / "sub");
    fs::create_symlink("a.txt", dir / "filelink");
    fs::create_directory_symlink("sub", dir / "dirlink");
    fs::create_symlink("missing", dir / "broken");

    const auto entries = List(root + "/*");
    // Order is checked here, because the map built below keeps none.
    EXPECT_EQ(NamesOf(entries), ReaddirOrder(root));
    const DWORD link = FILE_ATTRIBUTE_REPARSE_POINT;
    // Regular files, the dot file included, are FILE_ATTRIBUTE_NORMAL; each symbolic link carries
    // the reparse flag and the symlink tag, a link to a folder also carries the folder flag, and a
    // broken link carries only the link flag.
    const std::map<std::string, Kind> expected = {
        {".", {FILE_ATTRIBUTE_DIRECTORY, 0}},
        {"..", {FILE_ATTRIBUTE_DIRECTORY, 0}},
        {"a.txt", {FILE_ATTRIBUTE_NORMAL, 0}},
        {".hidden", {FILE_ATTRIBUTE_NORMAL, 0}},
        {"sub", {FILE_ATTRIBUTE_DIRECTORY, 0}},
        {"filelink", {link, IO_REPARSE_TAG_SYMLINK}},
        {"dirlink", {FILE_ATTRIBUTE_DIRECTORY | link, IO_REPARSE_TAG_SYMLINK}},
        {"broken", {link, IO_REPARSE_TAG_SYMLINK}},
    };
    const std::map<std::string, Kind> listed(entries.begin(), entries.end());
    EXPECT_EQ(listed, expected);
}

TEST(StandinFind, PatternsSelectEntriesAndFailuresGiveAnInvalidHandle)
{
    TempDir dir;
    const std::string root = dir.path().string();
    WriteBytes(dir / "a.txt", "x");
    WriteBytes(dir / ".hidden", "x");
    WriteBytes(dir / "sub/b.TXT", "x");
    struct Case {
        std::string pattern;
        Names listed;
    };
    // Expected names, sorted: ".*" takes "." and ".."; "B.txt" finds "b.TXT" despite the doubled
    // slash; a file used as a folder or a pattern that ends in "/" lists nothing.
    const Case cases[] = {
        {root + "/*.txt", {"a.txt"}},
        {root + "/sub/*.txt", {"b.TXT"}},
        {root + "//sub/B.txt", {"b.TXT"}},
        {root + "/.*", {".", "..", ".hidden"}},
        {root + "/*.doc", {}},
        {root + "/missing/*", {}},
        {root + "/a.txt/*", {}},
        {root + "/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Names listed = NamesOf(List(c.pattern));
        // Sorted, since only which entries are listed matters here.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed);
    }

    WIN32_FIND_DATAA record;
    // A listing that matches nothing must give INVALID_HANDLE_VALUE, not a handle that yields no
    // entries.
    EXPECT_EQ(FindFirstFileA((root + "/*.doc").c_str(), &record), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA((root + "/missing/*").c_str(), &record), INVALID_HANDLE_VALUE);

    // Without a folder part the current folder is listed; "/" alone is the root.
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path() / "sub");
    EXPECT_EQ(NamesOf(List("*.txt")), Names{"b.TXT"});
    fs::current_path(previous);
    const Names rootEntries = NamesOf(List("/*"));
    const std::string top = (++dir.path().begin())->string();
    EXPECT_NE(std::find(rootEntries.begin(), rootEntries.end(), top), rootEntries.end());
}

// Listings by "*" and "*.*" take every entry without matching its name, as
// the matcher takes every name by those patterns. Each listing must give,
// in order, the entries the matcher picks, on names that are hard for it;
// the patterns next to those two are matched name by name.
TEST(StandinFind, ListingsGiveTheEntriesTheMatcherPicks)
{
    TempDir dir;
    const std::string root = dir.path().string();
    const Names names = {
        "README", "a", "a.txt", "A.TXT", "a.", "a..", "...", "..a", ".a.", "a..b",
        "a.b.c.d", ".hidden", ".hidden.txt", "x.y.", " lead", "trail ", "*", "?", "*.*",
        "a*b", "a?b.c", "[ab]", "\\", "semi;colon", "tab\there", "new\nline", "caf\xC9",
        "\xFF\xFE", "\x01", std::string(255, 'n'), std::string(254, 'n') + ".",
        "." + std::string(254, 'e'), std::string(127, 'd') + std::string(128, '.'),
    };
    for (const std::string& name : names)
        WriteBytes(dir / name, "x");
    fs::create_directory(dir / "folder.d");
    fs::create_symlink("a.txt", dir / "link");

    const Names entries = ReaddirOrder(root);
    // Four more than the files: ".", "..", "folder.d" and "link".
    ASSERT_EQ(entries.size(), names.size() + 4);
    // Patterns by which a listing might take every entry without testing its name, next to
    // patterns that must be matched name by name.
    for (const char* pattern : {"*", "*.*", "*.", ".*", "**", "*.**", "*?", "?*", "*.?*",
                                "*.*.*", "*?.*", "*.txt"}) {
        SCOPED_TRACE(std::string("pattern \"") + pattern + "\"");
        Names picked;
        for (const std::string& name : entries) {
            // Picks follow readdir order, so the listing must return them in that same order.
            if (NameMatchesPattern(name.c_str(), pattern))
                picked.push_back(name);
        }
        EXPECT_EQ(NamesOf(List(root + "/" + pattern)), picked);
    }
}

// Record is the walk's callback: it notes each path and returns 1, so ParseFolder's sum equals the
// number of visits; throwAt names the path at which it throws instead.
struct Recorder {
    Names paths;
    std::string throwAt;

    static int Record(const char* path, void* user)
    {
        Recorder* recorder = static_cast<Recorder*>(user);
        recorder->paths.push_back(path);
        if (recorder->throwAt == path)
            throw std::runtime_error("from the callback");
        return 1;
    }
};

TEST(StandinFind, WalkVisitsFileLinksAndEntersNoFolderLink)
{
    TempDir dir;
    const std::string root = dir.path().string();
    WriteBytes(dir / "a.txt", "x");
    WriteBytes(dir / "sub/b.txt", "x");
    WriteBytes(dir / "other/c.txt", "x");
    // A link from "sub" back up to the root would send the walk round forever if folder links were
    // entered.
    fs::create_directory_symlink("..", dir / "sub/up");
    fs::create_directory_symlink("other", dir / "dirlink");
    fs::create_symlink("sub/b.txt", dir / "link.txt");

    CEmailExtractor walker;
    Recorder recorder;
    // Four visits: a.txt, link.txt, other/c.txt and sub/b.txt; nothing is visited through dirlink,
    // while link.txt is visited as a file.
    EXPECT_EQ(walker.ParseFolder(root.c_str(), true, nullptr, Recorder::Record, &recorder), 4);
    std::sort(recorder.paths.begin(), recorder.paths.end());
    EXPECT_EQ(recorder.paths, (Names{root + "/a.txt", root + "/link.txt", root + "/other/c.txt",
                                     root + "/sub/b.txt"}));
    EXPECT_EQ(walker.CountFilesInFolder(root.c_str(), true, nullptr), 4);
}

// Windows refuses so long a pattern by itself, so only here does the walk's
// own limit on patterns show.
TEST(StandinFind, WalkListsPatternsOfUpTo271Characters)
{
    TempDir dir;
    const std::string base = dir.path().string();
    // Leaves room to pad the folder below to exactly 200 characters.
    ASSERT_LT(base.size(), 190u);
    // base, plus "/", plus 200 - base - 1 padding characters, gives 200 characters.
    const std::string folder = base + "/" + std::string(200 - base.size() - 1, 'p');
    const std::string folder269 = folder + "/" + std::string(68, 'd');
    const std::string folder270 = folder + "/" + std::string(69, 'e');
    WriteBytes(folder + "/x", "x");
    WriteBytes(folder269 + "/x", "x");
    WriteBytes(folder270 + "/x", "x");
    ASSERT_EQ(folder269.size(), 269u);

    auto visits = [](const std::string& walked, bool recursive, const char* filter) {
        CEmailExtractor walker;
        Recorder recorder;
        int sum = walker.ParseFolder(walked.c_str(), recursive, filter, Recorder::Record, &recorder);
        EXPECT_EQ(walker.CountFilesInFolder(walked.c_str(), recursive, filter), sum);
        std::sort(recorder.paths.begin(), recorder.paths.end());
        return recorder.paths;
    };
    // A recursive walk from folder reaches folder269/x but not folder270/x, whose listing pattern
    // is one character over the limit.
    EXPECT_EQ(visits(folder, true, nullptr), (Names{folder269 + "/x", folder + "/x"}));
    EXPECT_EQ(visits(folder269, false, nullptr), Names{folder269 + "/x"});
    EXPECT_EQ(visits(folder270, false, nullptr), Names{});
    // Tokens that make patterns of 271 and 272 characters, each matching "x".
    const std::string token271 = "x" + std::string(271 - 200 - 2, '*');
    EXPECT_EQ(visits(folder, false, token271.c_str()), Names{folder + "/x"});
    EXPECT_EQ(visits(folder, false, (token271 + "*").c_str()), Names{});
}

// The directory_iterator holds one descriptor of its own while it counts, but it does so on every
// call, so differences between counts are exact.
size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                             fs::directory_iterator()));
}

TEST(StandinFind, WalkClosesItsListingsOnEveryPath)
{
    TempDir dir;
    const std::string root = dir.path().string();
    WriteBytes(dir / "a", "x");
    WriteBytes(dir / "one/two/three/b", "x");
    CEmailExtractor walker;
    const size_t before = OpenDescriptors();

    // Throwing at the deepest file leaves listings of the root, one, two and three open at the
    // moment the exception leaves the walk.
    Recorder thrower;
    thrower.throwAt = root + "/one/two/three/b";
    EXPECT_THROW(walker.ParseFolder(root.c_str(), true, nullptr, Recorder::Record, &thrower),
                 std::runtime_error);
    EXPECT_EQ(OpenDescriptors(), before);

    // Of the tokens a, b and c, only a and b name files, so the count is 2.
    EXPECT_EQ(walker.CountFilesInFolder(root.c_str(), true, "a;b;c"), 2);
    EXPECT_EQ(walker.CountFilesInFolder((root + "/missing").c_str(), true, nullptr), 0);
    EXPECT_EQ(OpenDescriptors(), before);
}

// What the walk should visit, worked out with std::filesystem and the matcher.
void ModelVisits(const fs::path& folder, const std::string& prefix, bool recursive,
                 const Names& tokens, Names& visits)
{
    for (const std::string& token : tokens) {
        // Each token rescans the folder, so a file matched by two tokens is expected twice, just
        // as the walk must visit it twice.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            // is_directory follows links, but the random trees hold none, so here it only marks
            // real folders.
            if (!entry.is_directory() && NameMatchesPattern(name.c_str(), token.c_str()))
                visits.push_back(prefix + "/" + name);
        }
    }
    if (!recursive)
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) {
            std::string name = entry.path().filename().string();
            ModelVisits(entry.path(), prefix + "/" + name, true, tokens, visits);
        }
    }
}

// Splits the filter at ';' and ' ', e.g. "a*; b" gives {"a*", "b"}; an empty filter means "*", but
// a filter made only of separators, such as "; ", gives no tokens and so no visits.
Names Tokens(const std::string& filter)
{
    Names tokens;
    size_t start = filter.find_first_not_of("; ");
    while (start != std::string::npos) {
        size_t end = filter.find_first_of("; ", start);
        tokens.push_back(filter.substr(start, end - start));
        start = filter.find_first_not_of("; ", end);
    }
    return filter.empty() ? Names{"*"} : tokens;
}

void MakeRandomTree(std::mt19937& random, const fs::path& folder, int depth)
{
    // Upper and lower case letters both appear, so one folder can hold both "a" and "A", which the
    // matcher treats as the same name; dots and dashes make names that are hard to match.
    const std::string letters = "abAB.-";
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto randomName = [&] {
        std::string name;
        do {
            name.clear();
            for (int i = pick(1, 4); i > 0; --i)
                name += letters[static_cast<size_t>(pick(0, static_cast<int>(letters.size()) - 1))];
        } while (name == "." || name == ".." || fs::exists(folder / name));
        return name;
    };
    // Up to five files per folder and, below it, up to three folders, to the depth given.
    for (int i = pick(0, 5); i > 0; --i)
        WriteBytes((folder / randomName()).string(), "x");
    if (depth == 0)
        return;
    for (int i = pick(0, 3); i > 0; --i) {
        fs::path sub = folder / randomName();
        fs::create_directory(sub);
        MakeRandomTree(random, sub, depth - 1);
    }
}

TEST(StandinFind, CountEqualsVisitsOverRandomTreesAndFilters)
{
    const std::string filterCharacters = "aAbB.*?; -";
    // Fixed seeds make each tree, filter and recursion choice repeatable, so a failure can be
    // replayed from its seed.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        TempDir dir;
        MakeRandomTree(random, dir.path(), 3);
        std::string filter;
        for (int i = std::uniform_int_distribution<int>(0, 8)(random); i > 0; --i)
            filter += filterCharacters[std::uniform_int_distribution<size_t>(
                0, filterCharacters.size() - 1)(random)];
        // Recursive in about three runs of four.
        const bool recursive = random() % 4 != 0;
        SCOPED_TRACE("filter \"" + filter + "\"");

        const std::string root = dir.path().string();
        CEmailExtractor walker;
        Recorder recorder;
        int sum = walker.ParseFolder(root.c_str(), recursive, filter.c_str(), Recorder::Record, &recorder);
        EXPECT_EQ(walker.CountFilesInFolder(root.c_str(), recursive, filter.c_str()), sum);
        // Record returns 1 per visit, so the sum must equal the number of recorded paths.
        EXPECT_EQ(sum, static_cast<int>(recorder.paths.size()));

        Names model;
        ModelVisits(dir.path(), root, recursive, Tokens(filter), model);
        std::sort(model.begin(), model.end());
        std::sort(recorder.paths.begin(), recorder.paths.end());
        EXPECT_EQ(recorder.paths, model);
    }
}

} // namespace
