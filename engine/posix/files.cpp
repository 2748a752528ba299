// CreateFileA, WriteFile, GetFileSize and CloseHandle over POSIX descriptors.
#include "handle.h"
#include "win32_standin.h"

#include <errno.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

static HANDLE WrapDescriptor(StandinHandle::Kind kind, int fd, uint64_t size)
{
    StandinHandle* handle = new (std::nothrow) StandinHandle{kind, fd, size};
    if (!handle) {
        close(fd);
        return nullptr;
    }
    return handle;
}

// Only regular files open for reading: a FIFO or device must neither block
// nor be read, so the type is checked on the descriptor opened non-blocking.
static int OpenForReading(const char* name)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD /*shareMode*/,
                   LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE)
{
    if (!name)
        return INVALID_HANDLE_VALUE;
    int fd = -1;
    if (access == GENERIC_READ && disposition == OPEN_EXISTING)
        fd = OpenForReading(name);
    else if (access == GENERIC_WRITE && disposition == CREATE_ALWAYS)
        fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    HANDLE handle = WrapDescriptor(StandinHandle::File, fd, 0);
    return handle ? handle : INVALID_HANDLE_VALUE;
}

BOOL WriteFile(HANDLE file, LPCVOID data, DWORD length, LPDWORD written, LPOVERLAPPED)
{
    if (written)
        *written = 0;
    if (!file || file == INVALID_HANDLE_VALUE)
        return FALSE;
    int fd = static_cast<StandinHandle*>(file)->fd;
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
    if (written)
        *written = done;
    return done == length;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    struct stat info;
    if (!file || file == INVALID_HANDLE_VALUE
        || fstat(static_cast<StandinHandle*>(file)->fd, &info) != 0) {
        if (sizeHigh)
            *sizeHigh = 0;
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(info.st_size);
    StandinHandle* standin = static_cast<StandinHandle*>(file);
    if (standin->kind == StandinHandle::File)
        standin->size = size;
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL CloseHandle(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return FALSE;
    StandinHandle* standin = static_cast<StandinHandle*>(handle);
    int result = close(standin->fd);
    delete standin;
    return result == 0;
}
