// SearchFile over temporary files: how each kind of file is scanned, and the
// paths that give nothing.
#include "EmailExtractor.h"
#include "PdfTestFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::string;

// One file to scan: bytes is its whole content and stored the addresses the list must hold
// afterwards, in order; the scan's result must equal their count.
struct Case {
    const char* name;
    string bytes;
    std::vector<string> stored;
};

std::vector<Case> Cases()
{
    const string stream = Stream(Deflate("in@ab.cd"));
    const std::vector<string> raw = {"raw@ab.cd"};
    // The POSIX stand-in copies a view of up to 128 KiB and maps a larger one.
    const size_t limit = size_t(128) << 10;
    // The address ends each limit case, so the files are exactly 131072 and 131073 bytes, one on
    // each side of the copy limit, and the address's last byte is the file's last.
    const string last = "raw@ab.cd";
    return {
        {"empty", "", {}},
        {"one byte", "%", {}},
        {"first three bytes of the signature", "%PD", {}},
        {"text", "mail raw@ab.cd", raw},
        {"address past the first pages", string(70001, ' ') + "raw@ab.cd", raw},
        {"128 KiB ending in an address", string(limit - last.size(), ' ') + last, raw},
        {"128 KiB and a byte ending in an address", string(limit + 1 - last.size(), ' ') + last,
         raw},
        {"PDF of 128 KiB and a byte", "%PDF-1.4 raw@ab.cd\n" + stream + string(limit, '\n'),
         {"in@ab.cd"}},
        {"signature alone", "%PDF", {}},
        {"PDF without streams", "%PDF-1.4 raw@ab.cd\n", {}},
        {"PDF with a stream", "%PDF-1.4 raw@ab.cd\n" + stream + "\n", {"in@ab.cd"}},
        {"lower-case signature", "%pdf-1.4 raw@ab.cd\n" + stream + "\n", raw},
        {"blank before the signature", " %PDF-1.4 raw@ab.cd\n" + stream + "\n", raw},
        {"byte-order mark before the signature", "\xEF\xBB\xBF%PDF-1.4 raw@ab.cd\n", raw},
    };
}

TEST(FileScan, ScansRawOrAsPdfByTheFirstFourBytes)
{
    TempDir dir;
    // Only a file that starts with exactly %PDF is scanned as PDF; a lower-case, blank-led or
    // mark-led signature falls back to a raw scan.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const string path = dir / "file";
        WriteBytes(path, c.bytes);
        // A fresh list per case, so no address counts as already stored.
        CEmailExtractor list;
        EXPECT_EQ(list.SearchFile(path.c_str()), static_cast<int>(c.stored.size()));
        EXPECT_EQ(Addresses(list), c.stored);
    }
}

TEST(FileScan, PathsThatCannotBeScannedGiveNothing)
{
    TempDir dir;
    WriteBytes((dir.path() / "folder" / "inside").string(), "raw@ab.cd");
    // A missing file, a folder, and a path below a missing folder.
    for (const string& path : {dir / "missing", dir / "folder", dir / "missing/inside"}) {
        SCOPED_TRACE(path);
        CEmailExtractor list;
        EXPECT_EQ(list.SearchFile(path.c_str()), 0);
        EXPECT_EQ(list.m_emailCount, 0);
    }
}

TEST(FileScan, SecondScanAddsNothingAndTheFileIsFreeAfterwards)
{
    TempDir dir;
    const string path = dir / "file";
    WriteBytes(path, "one@ab.cd two@ab.cd");
    CEmailExtractor list;
    EXPECT_EQ(list.SearchFile(path.c_str()), 2);
    // Duplicates are not stored again, so the second scan of the same file returns 0.
    EXPECT_EQ(list.SearchFile(path.c_str()), 0);
    EXPECT_EQ(Addresses(list), (std::vector<string>{"one@ab.cd", "two@ab.cd"}));
    // Where share modes hold, a handle still open would refuse this.
    EXPECT_TRUE(std::filesystem::remove(path));
}

} // namespace
