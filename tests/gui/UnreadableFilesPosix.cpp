// A FIFO, which a scan must not wait on, and a link to nothing.
#include "UnreadableFiles.h"

#include <stdexcept>

#include <sys/stat.h>

struct UnreadableFiles::Held {};

UnreadableFiles::UnreadableFiles(const std::filesystem::path& folder)
{
    if (mkfifo((folder / "pipe.txt").c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO in " + folder.string());
    std::filesystem::create_symlink("nowhere.txt", folder / "gone.txt");
}

UnreadableFiles::~UnreadableFiles() = default;
