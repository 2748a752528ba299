// The folder walk over temporary trees: tokens of the filter, what is visited
// and in which order, which folder entries are entered, the path limit,
// re-entry and exceptions from the callback, and scanning the visited files.
#include "EmailExtractor.h"
#include "FolderEntries.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The platform's preferred separator, so expected paths are spelled as the walk builds them.
const char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

typedef std::vector<std::string> Paths;

// A folder's path and its files, named with '/' in the tests.
std::string Under(const std::string& folder, const std::string& relative)
{
    std::string path = folder + kSeparator + relative;
    // Only the relative part is converted, from the separator just added; the folder keeps its own
    // spelling, so folder /t and relative sub/d.txt give /t, separator, sub, separator, d.txt.
    std::replace(path.begin() + static_cast<long>(folder.size()), path.end(), '/', kSeparator);
    return path;
}

void MakeFiles(const std::string& folder, const Paths& relatives)
{
    for (const std::string& relative : relatives) {
        // A trailing '/' asks for a folder, created with its parents; any other name becomes a
        // file holding "x".
        if (relative.back() == '/')
            std::filesystem::create_directories(Under(folder, relative));
        else
            WriteBytes(Under(folder, relative), "x");
    }
}

Paths AllUnder(const std::string& folder, const Paths& relatives)
{
    Paths paths;
    for (const std::string& relative : relatives)
        paths.push_back(Under(folder, relative));
    return paths;
}

Paths Sorted(Paths paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The callback's user data: it records every path in visit order, runs an optional hook, and
// returns result, which ParseFolder adds to its sum.
struct Recorder {
    Paths paths;
    int result = 1;
    std::function<void(const char*)> during;

    static int Record(const char* path, void* user)
    {
        Recorder* recorder = static_cast<Recorder*>(user);
        recorder->paths.push_back(path);
        // The path is recorded before the hook runs, so a hook that throws still leaves its path
        // in the list.
        if (recorder->during)
            recorder->during(path);
        return recorder->result;
    }
};

// The visits of one walk, checked against its result and against the count.
Paths Walk(const std::string& folder, bool recursive, const char* filter)
{
    CEmailExtractor walker;
    Recorder recorder;
    int sum = walker.ParseFolder(folder.c_str(), recursive, filter, Recorder::Record, &recorder);
    // With the default result of 1 the sum equals the number of visits, and CountFilesInFolder
    // must give the same number for the same arguments, duplicates and skipped long paths
    // included.
    EXPECT_EQ(sum, static_cast<int>(recorder.paths.size()));
    EXPECT_EQ(walker.CountFilesInFolder(folder.c_str(), recursive, filter), sum);
    return recorder.paths;
}

TEST(FolderWalk, FilterTextSplitsAtSemicolonsAndBlanksOnly)
{
    TempDir dir;
    const std::string root = dir.path().string();
    MakeFiles(root, {"a.txt", "b.doc", "c.log", "a,b", "sub/d.txt"});
    const Paths all = {"a.txt", "b.doc", "c.log", "a,b"};
    const Paths textAndDoc = {"a.txt", "b.doc"};
    struct Case {
        const char* filter;
        bool recursive;
        Paths visited;
    };
    // Only ';' and ' ' separate tokens, and empty tokens are dropped: a tab stays inside a token
    // that matches nothing, a comma stays inside a pattern that matches the file a,b, and
    // separators alone visit nothing rather than everything. A file matched by two tokens is
    // visited once per token.
    const Case cases[] = {
        {nullptr, false, all},
        {"", false, all},
        {nullptr, true, {"a.txt", "b.doc", "c.log", "a,b", "sub/d.txt"}},
        {"*.txt;*.doc", false, textAndDoc},
        {"*.txt *.doc", false, textAndDoc},
        {" ;; *.txt ; ;*.doc; ", false, textAndDoc},
        {"*.txt\t*.doc", false, {}},
        {"a*,b*", false, {"a,b"}},
        {"; ;;", false, {}},
        {"; ;;", true, {}},
        {"*.txt;*.*", false, {"a.txt", "a.txt", "b.doc", "c.log", "a,b"}},
        {"*.txt;*.txt", true, {"a.txt", "a.txt", "sub/d.txt", "sub/d.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter ? "filter \"" + std::string(c.filter) + "\"" : "null filter");
        SCOPED_TRACE(c.recursive ? "recursive" : "not recursive");
        EXPECT_EQ(Sorted(Walk(root, c.recursive, c.filter)), Sorted(AllUnder(root, c.visited)));
    }
}

TEST(FolderWalk, VisitsFilesOnlyAndEntersEveryFolderButDotAndDotDot)
{
    TempDir dir;
    const std::string root = dir.path().string();
    MakeFiles(root, {"top.txt", ".hidden", ".dotdir/inner.txt", "match.txt/in.txt", "empty/"});
    struct Case {
        const char* filter;
        bool recursive;
        Paths visited;
    };
    // Dot-named folders and folders named like files are entered, but no folder is itself visited:
    // *.txt without recursion gives top.txt and not match.txt, and the empty folder adds nothing.
    const Case cases[] = {
        {nullptr, true, {"top.txt", ".hidden", ".dotdir/inner.txt", "match.txt/in.txt"}},
        {nullptr, false, {"top.txt", ".hidden"}},
        {".*", false, {".hidden"}},
        {"*.txt", true, {"top.txt", ".dotdir/inner.txt", "match.txt/in.txt"}},
        {"*.txt", false, {"top.txt"}},
        // A token with a folder part lists that folder, but the path still
        // names the walked folder.
        {"match.txt/*", false, {"in.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("filter \"" + std::string(c.filter ? c.filter : "(null)") + "\"");
        SCOPED_TRACE(c.recursive ? "recursive" : "not recursive");
        EXPECT_EQ(Sorted(Walk(root, c.recursive, c.filter)), Sorted(AllUnder(root, c.visited)));
    }
}

TEST(FolderWalk, EntersFoldersButNotTheReparsePointsThatNameAnotherPlace)
{
    // The table expects a folder to be entered when it has the folder attribute and either no
    // reparse-point attribute, so any tag is ignored, or a tag without the 0x20000000
    // name-surrogate bit; nothing without the folder attribute is entered.
    const DWORD folder = FILE_ATTRIBUTE_DIRECTORY;
    const DWORD reparse = FILE_ATTRIBUTE_REPARSE_POINT;
    struct Case {
        const char* name;
        DWORD attributes;
        DWORD reparseTag;
        bool entered;
    };
    const Case cases[] = {
        {"folder", folder, 0, true},
        {"folder with a stray tag", folder, IO_REPARSE_TAG_SYMLINK, true},
        {"symbolic link to a folder", folder | reparse, IO_REPARSE_TAG_SYMLINK, false},
        {"junction or mount point", folder | reparse, 0xA0000003, false},
        {"any tag with the name-surrogate bit", folder | reparse, 0x20000000, false},
        {"cloud-synced folder root", folder | reparse, 0x9000701A, true},
        {"cloud-synced folder", folder | reparse, 0x9000001A, true},
        {"other reparse point", folder | reparse, 0x80000017, true},
        {"file", FILE_ATTRIBUTE_NORMAL, 0, false},
        {"symbolic link to a file", reparse, IO_REPARSE_TAG_SYMLINK, false},
        {"cloud-synced file", reparse, 0x9000001A, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFolderToEnter(c.attributes, c.reparseTag), c.entered) << c.name;
}

TEST(FolderWalk, FilesComeTokenByTokenThenEachSubfolderWhole)
{
    TempDir dir;
    const std::string root = dir.path().string();
    MakeFiles(root, {"b.doc", "a.txt", "one/c.txt", "one/deep/d.txt", "two/e.txt"});
    // Within a folder the files of each token come in token order, b.doc before a.txt, ahead of
    // subfolders; a subfolder is walked whole, so one/c.txt is followed at once by one/deep/d.txt.
    Paths paths = Walk(root, true, "*.doc;*.txt");
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], Under(root, "b.doc"));
    EXPECT_EQ(paths[1], Under(root, "a.txt"));
    auto c = std::find(paths.begin(), paths.end(), Under(root, "one/c.txt"));
    ASSERT_NE(c, paths.end());
    ASSERT_NE(c + 1, paths.end());
    EXPECT_EQ(*(c + 1), Under(root, "one/deep/d.txt"));
    EXPECT_NE(std::find(paths.begin(), paths.end(), Under(root, "two/e.txt")), paths.end());
}

TEST(FolderWalk, OneTrailingSeparatorIsDropped)
{
    TempDir dir;
    const std::string root = dir.path().string();
    MakeFiles(root, {"a.txt", "sub/b.txt"});
    const Paths plain = Sorted(AllUnder(root, {"a.txt", "sub/b.txt"}));
    // The root plus one separator walks as the root itself; with two, only one is dropped, so the
    // visited paths keep a doubled separator after the root.
    EXPECT_EQ(Sorted(Walk(root + kSeparator, true, nullptr)), plain);
    const std::string doubled = root + kSeparator;
    EXPECT_EQ(Sorted(Walk(doubled + kSeparator, true, nullptr)),
              Sorted(AllUnder(doubled, {"a.txt", "sub/b.txt"})));
}

TEST(FolderWalk, PathsLongerThan271CharactersAreNeitherVisitedNorCounted)
{
    TempDir dir;
    // A folder whose path is 200 characters long, so the names below give
    // paths of known lengths.
    const std::string base = dir.path().string();
    ASSERT_LT(base.size(), 190u);
    // The padding name has 199 minus the base's length characters, so base, separator and name
    // make exactly 200.
    const std::string folder = Under(base, std::string(200 - base.size() - 1, 'p'));
    ASSERT_EQ(folder.size(), 200u);
    auto name = [](char letter, size_t pathLength) {
        // The name has pathLength minus 201 characters, so folder, separator and name make a path
        // pathLength long: 69 characters for 270.
        return std::string(pathLength - 200 - 1, letter);
    };
    const std::string file270 = name('a', 270), file271 = name('b', 271), file272 = name('c', 272);
    const std::string folder270 = name('d', 270);
    // file272 is over the limit, and x inside folder270 gives a 272-character path, so both are
    // skipped; the x directly in the folder, at 202 characters, is visited.
    MakeFiles(folder, {file270, file271, file272, folder270 + "/x", "x"});
    EXPECT_EQ(Sorted(Walk(folder, true, nullptr)), Sorted(AllUnder(folder, {file270, file271, "x"})));
}

TEST(FolderWalk, MissingFolderGivesNothingAndNullCallbackCounts)
{
    TempDir dir;
    const std::string root = dir.path().string();
    MakeFiles(root, {"a.txt", "b.txt", "sub/c.txt"});
    CEmailExtractor walker;
    EXPECT_EQ(Walk(Under(root, "missing"), true, nullptr), Paths{});
    EXPECT_EQ(Walk(Under(root, "a.txt"), true, nullptr), Paths{});
    EXPECT_EQ(Walk("", true, nullptr), Paths{});
    // With a null callback each visit adds 1: three files recursively, and 4 for two tokens that
    // each match a.txt and b.txt; a null folder gives 0.
    EXPECT_EQ(walker.ParseFolder(nullptr, true, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(walker.ParseFolder(root.c_str(), true, nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(walker.ParseFolder(root.c_str(), false, "*.txt;*.txt", nullptr, nullptr), 4);
}

TEST(FolderWalk, CallbackResultsAreSummedWhateverTheyAre)
{
    TempDir dir;
    const std::string root = dir.path().string();
    MakeFiles(root, {"a", "b", "c"});
    // For INT_MAX the sum is 3 × 2147483647 modulo 2^32, which is 2147483645; for -2 it is -6.
    for (int result : {0, -2, 7, INT_MAX}) {
        SCOPED_TRACE(result);
        CEmailExtractor walker;
        Recorder recorder;
        recorder.result = result;
        int sum = walker.ParseFolder(root.c_str(), false, nullptr, Recorder::Record, &recorder);
        EXPECT_EQ(recorder.paths.size(), 3u);
        // 32-bit sums wrap around.
        EXPECT_EQ(sum, static_cast<int>(3u * static_cast<unsigned>(result)));
    }
}

TEST(FolderWalk, WalkStartedFromTheCallbackLeavesTheOuterWalkUnchanged)
{
    TempDir dir;
    const std::string root = dir.path().string();
    MakeFiles(root, {"a.txt", "b.txt", "one/c.txt", "one/deep/d.txt", "two/e.txt"});
    // Six visits: a.txt and b.txt for *.txt, b.txt again for b*, then the three .txt files in the
    // subfolders.
    const Paths expected = Walk(root, true, "*.txt;b*");
    ASSERT_EQ(expected.size(), 6u);

    CEmailExtractor shared;
    Recorder outer;
    std::vector<Paths> inner;
    // Every outer visit runs a whole nested walk on the same extractor, so the outer walk passes
    // only if nesting leaves its position and order untouched.
    outer.during = [&](const char*) {
        Recorder nested;
        EXPECT_EQ(shared.ParseFolder(root.c_str(), true, "*.txt;b*", Recorder::Record, &nested), 6);
        inner.push_back(nested.paths);
    };
    EXPECT_EQ(shared.ParseFolder(root.c_str(), true, "*.txt;b*", Recorder::Record, &outer), 6);
    EXPECT_EQ(outer.paths, expected);
    ASSERT_EQ(inner.size(), expected.size());
    for (const Paths& paths : inner)
        EXPECT_EQ(paths, expected);
}

TEST(FolderWalk, ExceptionFromTheCallbackPassesOut)
{
    TempDir dir;
    const std::string root = dir.path().string();
    MakeFiles(root, {"a", "one/b", "one/deep/c"});
    CEmailExtractor walker;
    Recorder recorder;
    recorder.during = [&](const char* path) {
        // Thrown at the deepest file, two folders down, while the walk is inside both.
        if (Under(root, "one/deep/c") == path)
            throw std::runtime_error("from the callback");
    };
    EXPECT_THROW(walker.ParseFolder(root.c_str(), true, nullptr, Recorder::Record, &recorder),
                 std::runtime_error);
    EXPECT_EQ(Sorted(Walk(root, true, nullptr)), Sorted(AllUnder(root, {"a", "one/b", "one/deep/c"})));
}

TEST(FolderWalk, SearchFolderScansTheVisitedFilesIntoTheList)
{
    TempDir dir;
    const std::string root = dir.path().string();
    WriteBytes(Under(root, "a.txt"), "mail ann@example.com today");
    WriteBytes(Under(root, "sub/b.txt"), "bob@example.org, ANN@example.com");
    WriteBytes(Under(root, "c.log"), "carl@example.net");
    CEmailExtractor list;
    EXPECT_EQ(list.SearchFolder(root.c_str(), true, "*.txt"), 2);
    EXPECT_EQ(Addresses(list), (Paths{"ann@example.com", "bob@example.org"}));
    EXPECT_EQ(list.SearchFolder(root.c_str(), false, "*.log;*.txt"), 1);
    EXPECT_EQ(list.SearchFolder(root.c_str(), true, nullptr), 0);
    EXPECT_EQ(Addresses(list), (Paths{"ann@example.com", "bob@example.org", "carl@example.net"}));
}

} // namespace
