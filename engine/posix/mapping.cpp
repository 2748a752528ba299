// CreateFileMappingA, MapViewOfFile and UnmapViewOfFile over mmap: whole
// files, read-only, unnamed, which is all the engine asks for.
#include "bus_errors.h"
#include "handle.h"
#include "views.h"
#include "win32_standin.h"

#include <fcntl.h>
#include <stdint.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

StandinHandle* AsKind(HANDLE handle, StandinHandle::Kind kind)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    StandinHandle* standin = static_cast<StandinHandle*>(handle);
    return standin->kind == kind ? standin : nullptr;
}

} // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protection,
                          DWORD maxSizeHigh, DWORD maxSizeLow, LPCSTR name)
{
    StandinHandle* source = AsKind(file, StandinHandle::File);
    if (!source || protection != PAGE_READONLY || maxSizeHigh != 0 || maxSizeLow != 0 || name)
        return nullptr;
    struct stat info;
    if (fstat(source->fd, &info) != 0)
        return nullptr;
    // Windows keeps a shared-for-reading file from shrinking once its size
    // was taken; here it may have, and the view must still cover every byte
    // the caller was told of.
    uint64_t size = static_cast<uint64_t>(info.st_size);
    if (source->size > size)
        size = source->size;
    if (size == 0)
        return nullptr;

    // Its own descriptor, so the mapping outlives a closed file handle.
    int fd = fcntl(source->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    StandinHandle* mapping = new (std::nothrow) StandinHandle{StandinHandle::Mapping, fd, size};
    if (!mapping)
        close(fd);
    return mapping;
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                     size_t length)
{
    StandinHandle* source = AsKind(mapping, StandinHandle::Mapping);
    if (!source || access != FILE_MAP_READ || offsetHigh != 0 || offsetLow != 0)
        return nullptr;
    if (source->size > SIZE_MAX)
        return nullptr;
    if (length == 0)
        length = static_cast<size_t>(source->size);
    if (length > source->size)
        return nullptr;

    // Not at load time: a program that never maps a file keeps its SIGBUS
    // handling untouched.
    InstallBusErrorHandler();
    // Populating the whole view up front measured faster than faulting it
    // in as the scan reads; sequential-access advice gained nothing.
    void* view = mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, source->fd, 0);
    if (view == MAP_FAILED)
        return nullptr;
    if (!RememberView(view, length)) {
        munmap(view, length);
        return nullptr;
    }
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view)
{
    const size_t length = ForgetView(view);
    if (length == 0)
        return FALSE;
    return munmap(const_cast<void*>(view), length) == 0;
}
