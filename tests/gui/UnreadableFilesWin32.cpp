// A file that the test holds open without sharing it, as another program
// may, and one whose deletion waits for the test's handle to close.
#include "UnreadableFiles.h"

#include <fstream>
#include <stdexcept>

#include <windows.h>

namespace {

// A file made with an address in it, so that a scan that did read it would
// be seen, and then held open until this goes.
class HeldFile {
public:
    HeldFile(const std::filesystem::path& path, DWORD access, DWORD sharing)
    {
        std::ofstream(path, std::ios::binary) << "hidden@unreadable.org";
        file_ = CreateFileW(path.c_str(), access, sharing, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file_ == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot hold " + path.string() + " open");
    }
    ~HeldFile() { CloseHandle(file_); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    HANDLE get() const { return file_; }

private:
    HANDLE file_;
};

}  // namespace

struct UnreadableFiles::Held {
    HeldFile locked, deleted;
};

UnreadableFiles::UnreadableFiles(const std::filesystem::path& folder)
    : held_(new Held{{folder / "locked.txt", GENERIC_READ | GENERIC_WRITE, 0},
                     {folder / "deleted.txt", DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}})
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (!SetFileInformationByHandle(held_->deleted.get(), FileDispositionInfo, &disposition, sizeof disposition))
        throw std::runtime_error("cannot mark " + (folder / "deleted.txt").string() + " for deletion");
}

UnreadableFiles::~UnreadableFiles() = default;
