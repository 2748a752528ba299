// CreateFileA, WriteFile, GetFileSize and CloseHandle over POSIX descriptors.
#include "handle.h"
#include "win32_standin.h"

#include <errno.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

static HANDLE WrapDescriptor(int fd, uint64_t size)
{
    StandinHandle* handle = new (std::nothrow)
        StandinHandle{StandinHandle::File, fd, nullptr, size, {1}};
    if (!handle) {
        close(fd);
        return nullptr;
    }
    return handle;
}

// Opens the path only when it names a regular file, links followed. Opening
// alone can act: it releases a FIFO's waiting writer, who then meets a
// closed pipe, and some devices start, rewind or hang up when opened; so the
// type is looked at first. The path may be replaced before the open, as an
// editor's or a sync client's save does by rename: another regular file is
// as good, so only what was opened is checked again, and it is opened
// non-blocking in case what was swapped in is a FIFO. Creating is allowed
// only where nothing is. A file is emptied only once it is known to be a
// regular one, so no swap can make a save empty a file it then refuses.
static int OpenRegularFile(const char* name, int flags, bool empty, struct stat& opened)
{
    struct stat before;
    if (stat(name, &before) == 0 ? !S_ISREG(before.st_mode)
                                 : (errno != ENOENT || !(flags & O_CREAT)))
        return -1;
    int fd = open(name, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return -1;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || (empty && ftruncate(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    if (empty)
        opened.st_size = 0;
    return fd;
}

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD /*shareMode*/,
                   LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE)
{
    if (!name)
        return INVALID_HANDLE_VALUE;
    int fd = -1;
    struct stat opened;
    if (access == GENERIC_READ && disposition == OPEN_EXISTING)
        fd = OpenRegularFile(name, O_RDONLY, false, opened);
    else if (access == GENERIC_WRITE && disposition == CREATE_ALWAYS)
        fd = OpenRegularFile(name, O_WRONLY | O_CREAT, true, opened);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    HANDLE handle = WrapDescriptor(fd, static_cast<uint64_t>(opened.st_size));
    return handle ? handle : INVALID_HANDLE_VALUE;
}

BOOL WriteFile(HANDLE file, LPCVOID data, DWORD length, LPDWORD written, LPOVERLAPPED)
{
    if (written)
        *written = 0;
    if (!file || file == INVALID_HANDLE_VALUE)
        return FALSE;
    StandinHandle* standin = static_cast<StandinHandle*>(file);
    if (standin->kind != StandinHandle::File)
        return FALSE;
    const int fd = standin->fd;
    const char* bytes = static_cast<const char*>(data);
    DWORD done = 0;
    while (done < length) {
        ssize_t n = write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<DWORD>(n);
    }
    // Files open for writing are new and written from their start on.
    standin->size += done;
    if (written)
        *written = done;
    return done == length;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    StandinHandle* standin = static_cast<StandinHandle*>(file);
    if (!file || file == INVALID_HANDLE_VALUE || standin->kind != StandinHandle::File) {
        if (sizeHigh)
            *sizeHigh = 0;
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(standin->size >> 32);
    return static_cast<DWORD>(standin->size);
}

// Ends one use of the handle, and closes it with its last; false when its
// descriptor fails to close.
static bool ReleaseHandle(StandinHandle* handle)
{
    if (handle->users.fetch_sub(1) > 1)
        return true;
    const bool closed = handle->kind == StandinHandle::File ? close(handle->fd) == 0
                                                            : ReleaseHandle(handle->source);
    delete handle;
    return closed;
}

BOOL CloseHandle(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return FALSE;
    return ReleaseHandle(static_cast<StandinHandle*>(handle));
}
