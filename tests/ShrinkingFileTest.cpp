// A file that shrinks while it is mapped: the scan survives, the bytes that
// vanished read as zeros in a copied view as in a mapped one, a file that
// grows adds nothing to its view, and a bus error that is not ours still
// goes to whoever handled it before.
#include "EmailExtractor.h"
#include "MappedScan.h"
#include "OwnBusError.h"
#include "TestFiles.h"
#include "views.h"
#include "win32_standin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using std::string;

const off_t kFileSize = off_t(256) << 20;
const off_t kKeptSize = 5000;

bool IsMapped(const string& path)
{
    return ReadBytes("/proc/self/maps").find(path) != string::npos;
}

// Holes read as zeros and cost no disk, so the file is quick to make again
// for every round.
void WriteLargeFile(const string& path)
{
    WriteBytes(path, "head@ab.cd ");
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const string tail = " tail@ab.cd";
    EXPECT_EQ(ftruncate(fd, kFileSize), 0);
    EXPECT_EQ(pwrite(fd, tail.data(), tail.size(), kFileSize - off_t(tail.size())),
              ssize_t(tail.size()));
    close(fd);
}

TEST(ShrinkingFile, ScanSurvivesATruncationDuringIt)
{
    TempDir dir;
    const string path = dir / "shrinking";
    int landed = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriteLargeFile(path);
        std::atomic<bool> scanning{true};
        std::atomic<bool> truncated{false};
        // Cuts the file once its view exists, a little later each round.
        std::thread cutter([&] {
            while (scanning && !IsMapped(path)) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500 * round));
            if (scanning && truncate(path.c_str(), kKeptSize) == 0)
                truncated = true;
        });
        CEmailExtractor list;
        const int result = list.SearchFile(path.c_str());
        const bool cutBeforeReturn = truncated;
        scanning = false;
        cutter.join();

        ASSERT_GE(list.m_emailCount, 1);
        EXPECT_STREQ(list.m_emails[0], "head@ab.cd");
        EXPECT_EQ(result, list.m_emailCount);
        EXPECT_FALSE(IsMapped(path));
        // The tail was read after the cut, so past the new end: the reads
        // that fault there were answered.
        if (cutBeforeReturn && list.m_emailCount == 1)
            ++landed;
    }
    EXPECT_GT(landed, 0);
}

TEST(ShrinkingFile, ViewCoversTheSizeReportedBeforeTheFileChanged)
{
    TempDir dir;
    const string path = dir / "file";
    struct Case {
        size_t size;
        off_t changedSize;
    };
    const size_t pages = 3 * 4096 + 100;
    const Case cases[] = {
        {pages, 10},
        {pages, off_t(pages) + 5000},
        {kLargestCopiedView, 10},
        {kLargestCopiedView, off_t(kLargestCopiedView) + 1},
        {kLargestCopiedView + 1, 10},
        {kLargestCopiedView + 1, off_t(kLargestCopiedView) + 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, then " + std::to_string(c.changedSize));
        WriteBytes(path, string(c.size, 'a'));
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD high = 1;
        EXPECT_EQ(GetFileSize(file, &high), c.size);
        EXPECT_EQ(high, 0u);
        ASSERT_EQ(truncate(path.c_str(), c.changedSize), 0);
        EXPECT_EQ(GetFileSize(file, &high), c.size);

        HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        ASSERT_NE(mapping, nullptr);
        const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(IsMapped(path), c.size > kLargestCopiedView);
        EXPECT_EQ(view[9], 'a');
        // Growing adds bytes past the view only.
        EXPECT_EQ(view[c.size - 1], off_t(c.size) <= c.changedSize ? 'a' : '\0');
        EXPECT_TRUE(UnmapViewOfFile(view));
        EXPECT_FALSE(IsMapped(path));
        EXPECT_TRUE(CloseHandle(mapping));
        EXPECT_TRUE(CloseHandle(file));
    }
}

// ---- Faults that are not ours

const int kExitFromInfoHandler = 42;
const int kExitFromPlainHandler = 43;

void ExitFromInfoHandler(int, siginfo_t*, void*) { _exit(kExitFromInfoHandler); }
void ExitFromPlainHandler(int) { _exit(kExitFromPlainHandler); }

enum class Previous { Default, InfoHandler, PlainHandler };

// Runs in a child: the host's own handling first, then a scan that maps its
// file and so puts the engine's handler on top, then a bus error in a
// mapping of the host's own.
void FaultOutsideAnyView(Previous previous)
{
    struct sigaction host = {};
    sigemptyset(&host.sa_mask);
    if (previous == Previous::InfoHandler) {
        host.sa_sigaction = ExitFromInfoHandler;
        host.sa_flags = SA_SIGINFO;
    } else {
        host.sa_handler = previous == Previous::PlainHandler ? ExitFromPlainHandler : SIG_DFL;
    }
    sigaction(SIGBUS, &host, nullptr);

    const string scanned = MappedMemoryFile("scanned@ab.cd");
    if (scanned.empty())
        _exit(1);
    CEmailExtractor list;
    if (list.SearchFile(scanned.c_str()) != 1)
        _exit(2);
    if (BusErrorHandler() == host.sa_handler)
        _exit(3);
    ReadPastTheEndOfAShrunkMapping();
    _exit(5);
}

TEST(ShrinkingFileDeathTest, FaultOutsideAnyViewGoesToThePreviousHandling)
{
    // A fresh process for each case: the engine installs its handler once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FaultOutsideAnyView(Previous::Default), testing::KilledBySignal(SIGBUS), "");
    EXPECT_EXIT(FaultOutsideAnyView(Previous::InfoHandler),
                testing::ExitedWithCode(kExitFromInfoHandler), "");
    EXPECT_EXIT(FaultOutsideAnyView(Previous::PlainHandler),
                testing::ExitedWithCode(kExitFromPlainHandler), "");
}

} // namespace
