// Save As File on GTK opens only a regular file: a FIFO, a socket or a
// device is refused, also one swapped in at the open itself.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "../SwapAtOpen.h"
#include "AddressBoxTest.h"

namespace {

// A file descriptor closed when the test ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

// Opening a FIFO, a socket or a device for writing can block or act, so
// none is opened; the save fails as when a file cannot be opened.
TEST_F(AddressBox, SavesNothingWhereNoRegularFileIs)
{
    ScanTheList();
    const std::string fifo = SaveFolder() + "/fifo.txt", socketPath = SaveFolder() + "/socket.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader that holds the FIFO open: a writer that opened it, even one
    // that wrote nothing, would leave it hung up.
    const Descriptor reader(open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    const Descriptor listener(socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    for (const std::string& path : {fifo, socketPath, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        CapturedLog log;
        SaveTo(path);
        ASSERT_EQ(log.messages.size(), 2u);
        EXPECT_NE(log.messages[0].find(path), std::string::npos) << log.messages[0];
        EXPECT_EQ(log.messages[1], "The text couldn't be saved.");
    }
    pollfd waiting = {reader.get(), POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << "the FIFO was opened: events " << waiting.revents;
    struct stat status;
    ASSERT_EQ(stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(TextOf(id::kAddressBox), Joined(kFound, "\n"));
}

// A file replaced by a FIFO between the look at its type and the open: what
// was opened is looked at too, and nothing is written into it.
TEST_F(AddressBox, SavesNothingIntoAFifoSwappedInAtTheOpen)
{
    ScanTheList();
    const std::string target = SaveFolder() + "/swapped.txt", fifo = SaveFolder() + "/swapped-in.fifo";
    WriteBytes(target, "a regular file");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // With a reader there, the open does not fail for want of one.
    const Descriptor reader(open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);

    CapturedLog log;
    const SwapAtOpen swap(target, fifo);
    SaveTo(target);
    ASSERT_TRUE(swap.Made()) << "the save opened the file by another way";
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].find(target), std::string::npos) << log.messages[0];
    EXPECT_EQ(log.messages[1], "The text couldn't be saved.");
    pollfd waiting = {reader.get(), POLLIN, 0};
    poll(&waiting, 1, 0);
    EXPECT_FALSE(waiting.revents & POLLIN) << "the text was written into the FIFO";
}

}  // namespace
