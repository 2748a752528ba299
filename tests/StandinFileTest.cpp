// SearchFile over what only POSIX has: FIFOs, sockets and symbolic links,
// and the stand-in's record of live views over many scans.
#include "EmailExtractor.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using std::string;

// A scan that blocks in open() would hang the whole run: a writer opened
// after the timeout releases it.
int ScanWithoutBlocking(CEmailExtractor& list, const string& path)
{
    auto scan = std::async(std::launch::async, [&] { return list.SearchFile(path.c_str()); });
    if (scan.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "SearchFile blocked";
        int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
    }
    return scan.get();
}

struct Socket {
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0)
            close(fd);
    }
};

struct Case {
    const char* name;
    std::function<string(const TempDir&, Socket&)> make;
    int result;
};

const Case kCases[] = {
    {"FIFO without a writer",
     [](const TempDir& dir, Socket&) {
         string path = dir / "fifo";
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     0},
    {"socket",
     [](const TempDir& dir, Socket& socket) {
         string path = dir / "socket";
         sockaddr_un address = {};
         address.sun_family = AF_UNIX;
         EXPECT_LT(path.size(), sizeof address.sun_path);
         strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         socket.fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         EXPECT_EQ(bind(socket.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         EXPECT_EQ(listen(socket.fd, 1), 0);
         return path;
     },
     0},
    {"dangling symbolic link",
     [](const TempDir& dir, Socket&) {
         string path = dir / "dangling";
         EXPECT_EQ(symlink((dir / "missing").c_str(), path.c_str()), 0);
         return path;
     },
     0},
    {"symbolic link to a file",
     [](const TempDir& dir, Socket&) {
         string path = dir / "link";
         WriteBytes(dir / "target", "linked@ab.cd");
         EXPECT_EQ(symlink((dir / "target").c_str(), path.c_str()), 0);
         return path;
     },
     1},
};

TEST(StandinFileScan, OnlyRegularFilesAreScanned)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Socket socket;
        const string path = c.make(dir, socket);
        CEmailExtractor list;
        EXPECT_EQ(ScanWithoutBlocking(list, path), c.result);
        EXPECT_EQ(list.m_emailCount, c.result);
    }
}

TEST(StandinFileScan, EveryViewIsForgottenWhenUnmapped)
{
    // Far more scans than the stand-in can hold live views.
    TempDir dir;
    const string path = dir / "file";
    WriteBytes(path, "again@ab.cd");
    CEmailExtractor list;
    for (int i = 0; i < 1000; ++i) {
        list.Empty();
        ASSERT_EQ(list.SearchFile(path.c_str()), 1) << "scan " << i;
    }
}

} // namespace
