// A failed allocation while a scan stores an address: it passes out of the
// scan after the scan's buffers, views and handles are released.
#include "ArrayNewFailure.h"
#include "EmailExtractor.h"
#include "PdfTestFiles.h"
#include "TestFiles.h"
#include "views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

using std::string;

int OpenDescriptors()
{
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

bool IsMapped(const string& path)
{
    return ReadBytes("/proc/self/maps").find(path) != string::npos;
}

// Storing the first address takes two array allocations (its copy and the
// array), so the third fails on the second address.
const int kSecondAddress = 3;

// What the scan reads. The copied views of small files, and the output
// buffers and zlib states of the PDF scan, are plain heap blocks, which the
// sanitizer build's leak check accounts for.
struct File {
    const char* name;
    string bytes;
};

std::vector<File> Files()
{
    return {
        {"raw", "first@ab.cd second@ab.cd"},
        {"raw and mapped", string(kLargestCopiedView, ' ') + "first@ab.cd second@ab.cd"},
        {"PDF", Pdf(Stream(Deflate("first@ab.cd second@ab.cd")))},
    };
}

TEST(ScanAllocationFailure, PassesOutOfSearchPDFBuffer)
{
    string pdf = Pdf(Stream(Deflate("first@ab.cd second@ab.cd")));
    CEmailExtractor list;
    FailArrayNewAt(kSecondAddress);
    EXPECT_THROW(list.SearchPDFBuffer(&pdf[0], static_cast<unsigned>(pdf.size())),
                 std::bad_alloc);
    FailArrayNewAt(0);
    EXPECT_EQ(Addresses(list), std::vector<string>{"first@ab.cd"});
    EXPECT_EQ(list.SearchPDFBuffer(&pdf[0], static_cast<unsigned>(pdf.size())), 1);
}

TEST(ScanAllocationFailure, PassesOutOfSearchFileWithEverythingReleased)
{
    TempDir dir;
    for (const File& file : Files()) {
        SCOPED_TRACE(file.name);
        const string path = dir / file.name;
        WriteBytes(path, file.bytes);
        const int descriptors = OpenDescriptors();
        CEmailExtractor list;

        FailArrayNewAt(kSecondAddress);
        EXPECT_THROW(list.SearchFile(path.c_str()), std::bad_alloc);
        FailArrayNewAt(0);

        EXPECT_EQ(OpenDescriptors(), descriptors);
        EXPECT_FALSE(IsMapped(path));
        EXPECT_EQ(Addresses(list), std::vector<string>{"first@ab.cd"});
        EXPECT_EQ(list.SearchFile(path.c_str()), 1);
    }
}

} // namespace
