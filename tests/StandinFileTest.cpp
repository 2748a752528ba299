// SearchFile and Save over what only POSIX has: FIFOs, devices, sockets,
// symbolic links and paths replaced between the look and the open; the
// stand-in's handles and views, and its records of live views over many
// scans.
#include "EmailExtractor.h"
#include "PdfTestFiles.h"
#include "SwapAtOpen.h"
#include "TestFiles.h"
#include "views.h"
#include "win32_standin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <signal.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using std::string;

// A file of /proc on one of the program's threads, "" once the thread is
// gone: a read that fails as the thread ends would make a stream throw.
string ThreadFile(pid_t tid, const char* name)
{
    const string path = "/proc/self/task/" + std::to_string(tid) + "/" + name;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return string();
    char bytes[1024];
    const ssize_t length = read(fd, bytes, sizeof bytes);
    close(fd);
    return length > 0 ? string(bytes, size_t(length)) : string();
}

// The kernel's wait in open() for a FIFO's other end. A call that does more
// than open can sleep for other reasons too (a page's read, a lock), so only
// where it sleeps tells this wait apart.
bool WaitsForAFifosOtherEnd(pid_t tid)
{
    return ThreadFile(tid, "wchan") == "wait_for_partner";
}

// A call that blocks in open() on a FIFO would hang the whole run: once its
// thread is seen in that wait the FIFO is opened for both ends, which
// releases any opener, until the call is over.
int RunWithoutBlocking(const string& fifo, const std::function<int()>& call)
{
    std::atomic<pid_t> tid{0};
    std::atomic<bool> done{false};
    int value = 0;
    std::thread caller([&] {
        tid = gettid();
        value = call();
        done = true;
    });
    int releaser = -1;
    while (!done) {
        if (releaser < 0 && tid != 0 && WaitsForAFifosOtherEnd(tid)) {
            ADD_FAILURE() << "blocked on " << fifo;
            releaser = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        }
        std::this_thread::yield();
    }
    caller.join();
    if (releaser >= 0)
        close(releaser);
    return value;
}

int ScanWithoutBlocking(CEmailExtractor& list, const string& path)
{
    return RunWithoutBlocking(path, [&] { return list.SearchFile(path.c_str()); });
}

struct Socket {
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0)
            close(fd);
    }
};

void ListenAt(const string& path, Socket& socket)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    socket.fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(socket.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(socket.fd, 1), 0);
}

// A character device that nothing else opens: the null device's numbers
// under a name of the test's own. False when making devices is not allowed,
// as it is only to root.
bool MakeDevice(const string& path)
{
    if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        return true;
    EXPECT_EQ(errno, EPERM) << strerror(errno);
    return false;
}

const char kNoDevice[] = "no device could be made: mknod needs root (CAP_MKNOD)";

// The names of the folder's entries that anything opened while the action
// ran; opening through a link names the link's target.
std::set<string> OpenedDuring(const TempDir& dir, const std::function<void()>& action)
{
    std::set<string> names;
    int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(events, 0);
    EXPECT_GE(inotify_add_watch(events, dir.path().c_str(), IN_OPEN), 0);
    action();
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while ((length = read(events, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0)
                names.insert(event->name);
            at += ssize_t(sizeof *event + event->len);
        }
    }
    close(events);
    return names;
}

// A program that feeds a FIFO and waits in open() for its reader; once
// released it writes one byte.
class WaitingWriter {
public:
    explicit WaitingWriter(const string& fifo) : fifo_(fifo), thread_([this] { Write(); })
    {
        // Blocked once it sleeps: after naming itself it does nothing but open.
        while (!released_ && (tid_ == 0 || State() != 'S'))
            std::this_thread::yield();
    }
    ~WaitingWriter()
    {
        if (!thread_.joinable())
            return;
        int releaser = open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
        thread_.join();
        if (releaser >= 0)
            close(releaser);
    }
    WaitingWriter(const WaitingWriter&) = delete;
    WaitingWriter& operator=(const WaitingWriter&) = delete;

    bool Released() const { return released_; }

    // Opens the FIFO as the reader the writer waits for: what it wrote.
    string Meet()
    {
        int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        thread_.join();
        char byte = 0;
        const bool read1 = reader >= 0 && read(reader, &byte, 1) == 1;
        if (reader >= 0)
            close(reader);
        return read1 ? string(1, byte) : string();
    }

private:
    void Write()
    {
        // A reader gone before the write must give EPIPE, not end the tests.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        tid_ = gettid();
        int fd = open(fifo_.c_str(), O_WRONLY);
        released_ = true;
        if (fd >= 0) {
            if (write(fd, "w", 1) != 1)
                perror("writer");
            close(fd);
        }
    }

    char State() const
    {
        const string stat = ThreadFile(tid_, "stat");
        const size_t name = stat.rfind(')');
        return name != string::npos && name + 2 < stat.size() ? stat[name + 2] : '?';
    }

    string fifo_;
    std::atomic<pid_t> tid_{0};
    std::atomic<bool> released_{false};
    std::thread thread_;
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
         ListenAt(path, socket);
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

// Walks the folder, which holds one regular file with one address besides
// what the test made, and checks that only that file was opened. An open
// that blocks would wait on the entry named.
void ExpectWalkOpensOnlyTheFile(const TempDir& dir, const string& waitedOn)
{
    CEmailExtractor list;
    int found = -1;
    const std::set<string> opened = OpenedDuring(dir, [&] {
        found = RunWithoutBlocking(waitedOn, [&] {
            return list.SearchFolder(dir.path().c_str(), false, nullptr);
        });
    });
    EXPECT_EQ(found, 1);
    EXPECT_EQ(opened, std::set<string>{"file"});
}

TEST(StandinFileScan, WalkOpensNothingButTheRegularFiles)
{
    TempDir dir;
    WriteBytes(dir / "file", "found@ab.cd");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("fifo", (dir / "link to fifo").c_str()), 0);
    Socket socket;
    ListenAt(dir / "socket", socket);
    WaitingWriter writer(dir / "fifo");

    ExpectWalkOpensOnlyTheFile(dir, dir / "fifo");
    EXPECT_FALSE(writer.Released());
    // Its reader, when it comes, gets what it writes.
    EXPECT_EQ(writer.Meet(), "w");
}

TEST(StandinFileScan, WalkOpensNoDevice)
{
    TempDir dir;
    WriteBytes(dir / "file", "found@ab.cd");
    if (!MakeDevice(dir / "device"))
        GTEST_SKIP() << kNoDevice;
    ExpectWalkOpensOnlyTheFile(dir, dir / "device");
}

// Saves to each of the names in the folder: nothing is opened, so nothing
// is written.
void ExpectSaveOpensNothing(const TempDir& dir, std::initializer_list<const char*> names)
{
    CEmailExtractor list;
    ASSERT_TRUE(list.Add("one@ab.cd", 9));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const string path = dir / name;
        int result = -1;
        const std::set<string> opened = OpenedDuring(dir, [&] {
            result = RunWithoutBlocking(path, [&] { return list.Save(path.c_str(), ";"); });
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(opened, std::set<string>{});
    }
}

TEST(StandinFileSave, WritesNothingWhereNoRegularFileCouldBe)
{
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "unread fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "read fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    int reader = open((dir / "read fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    ExpectSaveOpensNothing(dir, {"unread fifo", "read fifo", "folder"});
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0);
    close(reader);
    EXPECT_TRUE(fs::is_fifo(dir / "unread fifo"));
}

TEST(StandinFileSave, WritesNothingOnADevice)
{
    TempDir dir;
    if (!MakeDevice(dir / "device"))
        GTEST_SKIP() << kNoDevice;
    ExpectSaveOpensNothing(dir, {"device"});
    EXPECT_TRUE(fs::is_character_file(dir / "device"));
}

// ---- A path replaced by rename at the moment it is opened

TEST(StandinFileScan, ScansWhatARenameAtItsOpenPutInPlaceWhenItIsARegularFile)
{
    for (const bool regular : {true, false}) {
        SCOPED_TRACE(regular ? "regular file" : "FIFO");
        TempDir dir;
        const string path = dir / "saved by rename", replacement = dir / "replacement";
        WriteBytes(path, "old@ab.cd");
        if (regular)
            WriteBytes(replacement, "new@ab.cd");
        else
            ASSERT_EQ(mkfifo(replacement.c_str(), 0600), 0);
        CEmailExtractor list;
        SwapAtOpen swap(path, replacement);
        EXPECT_EQ(ScanWithoutBlocking(list, path), regular ? 1 : 0);
        EXPECT_TRUE(swap.Made());
        EXPECT_EQ(Addresses(list), regular ? std::vector<string>{"new@ab.cd"}
                                           : std::vector<string>{});
    }
}

TEST(StandinFileSave, WritesTheListIntoTheRegularFileThatARenameAtItsOpenPutInPlace)
{
    CEmailExtractor list;
    ASSERT_TRUE(list.Add("one@ab.cd", 9));
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over a file" : "where no file was");
        TempDir dir;
        const string path = dir / "list", replacement = dir / "replacement";
        if (existed)
            WriteBytes(path, "the old list, longer than the new one");
        WriteBytes(replacement, "another file, also longer than the list");
        SwapAtOpen swap(path, replacement);
        EXPECT_EQ(list.Save(path.c_str(), ";"), 1);
        EXPECT_TRUE(swap.Made());
        EXPECT_EQ(ReadBytes(path), "one@ab.cd;");
    }
}

TEST(StandinFileSave, WritesNothingIntoAFifoThatARenameAtItsOpenPutInPlace)
{
    TempDir dir;
    const string path = dir / "list", fifo = dir / "fifo";
    WriteBytes(path, "the old list");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // With a reader the open for writing succeeds, so only the look at what
    // was opened keeps the list out.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CEmailExtractor list;
    ASSERT_TRUE(list.Add("one@ab.cd", 9));
    {
        SwapAtOpen swap(path, fifo);
        EXPECT_EQ(RunWithoutBlocking(path, [&] { return list.Save(path.c_str(), ";"); }), 1);
        EXPECT_TRUE(swap.Made());
    }
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0);
    close(reader);
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST(StandinFileScan, EveryViewIsForgottenWhenUnmapped)
{
    // Far more scans than the stand-in can hold live views of either kind.
    TempDir dir;
    const string small = dir / "small", large = dir / "large";
    WriteBytes(small, "again@ab.cd");
    WriteBytes(large, string(kLargestCopiedView, ' ') + "again@ab.cd");
    CEmailExtractor list;
    for (int i = 0; i < 1000; ++i) {
        for (const string& path : {small, large}) {
            list.Empty();
            ASSERT_EQ(list.SearchFile(path.c_str()), 1) << path << ", scan " << i;
        }
    }
}

size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                             fs::directory_iterator()));
}

TEST(StandinFileHandles, CloseInEitherOrderAndViewsOutliveThem)
{
    TempDir dir;
    for (const size_t size : {size_t(100), kLargestCopiedView, kLargestCopiedView + 1}) {
        for (const bool fileFirst : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (fileFirst ? " bytes, file" : " bytes, mapping")
                         + " closed first");
            const string path = dir / "file";
            WriteBytes(path, string(size - 1, 'x') + "y");
            const size_t before = OpenDescriptors();
            HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
            ASSERT_NE(mapping, nullptr);
            const char* view = static_cast<const char*>(
                MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(CloseHandle(fileFirst ? file : mapping));
            EXPECT_EQ(OpenDescriptors(), before + 1);
            EXPECT_TRUE(CloseHandle(fileFirst ? mapping : file));
            EXPECT_EQ(OpenDescriptors(), before);
            EXPECT_EQ(view[0], 'x');
            EXPECT_EQ(view[size - 1], 'y');
            EXPECT_TRUE(UnmapViewOfFile(view));
            EXPECT_FALSE(UnmapViewOfFile(view));
        }
    }
}

TEST(StandinFileHandles, SizeIsTheOpenedFilesPlusWhatWasWritten)
{
    TempDir dir;
    const string path = dir / "file";
    WriteBytes(path, "twelve bytes");
    DWORD high = 1;
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(reader, &high), 12u);
    EXPECT_EQ(high, 0u);
    EXPECT_TRUE(CloseHandle(reader));

    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(writer, &high), 0u);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(writer, "five!", 5, &written, nullptr));
    EXPECT_EQ(GetFileSize(writer, &high), 5u);
    EXPECT_TRUE(CloseHandle(writer));
    EXPECT_EQ(ReadBytes(path), "five!");
}

// A small file's view is a copy in writable memory, so only read-only
// memory shows a scan that writes to the bytes it scans.
TEST(StandinFileScan, ScansOnlyReadTheirBytes)
{
    const string pdf = "%PDF-1.4\n" + Stream(Deflate("in@ab.cd")) + "\n";
    for (const string& bytes : {string("mail raw@ab.cd and more@ab.cd"), pdf}) {
        SCOPED_TRACE(bytes);
        const size_t length = bytes.size();
        void* memory = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                            -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        memcpy(memory, bytes.data(), length);
        ASSERT_EQ(mprotect(memory, length, PROT_READ), 0);
        CEmailExtractor list;
        char* readOnly = static_cast<char*>(memory);
        EXPECT_GT(bytes[0] == '%' ? list.SearchPDFBuffer(readOnly, unsigned(length))
                                  : list.SearchBuffer(readOnly, unsigned(length)),
                  0);
        munmap(memory, length);
    }
}

} // namespace
