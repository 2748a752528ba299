// CreateFileMappingA, MapViewOfFile and UnmapViewOfFile: whole files,
// read-only, unnamed, which is all the engine asks for. A small file's view
// is a private copy read in one call; a larger one is an mmap.
#include "bus_errors.h"
#include "handle.h"
#include "views.h"
#include "win32_standin.h"

#include <errno.h>
#include <new>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

StandinHandle* AsKind(HANDLE handle, StandinHandle::Kind kind)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    StandinHandle* standin = static_cast<StandinHandle*>(handle);
    return standin->kind == kind ? standin : nullptr;
}

// The file's first bytes as they are now. Bytes it no longer has read as
// zeros, as they do in a mapping whose file shrank.
void* CopyOf(int fd, size_t length)
{
    char* copy = static_cast<char*>(malloc(length));
    if (!copy)
        return nullptr;
    size_t done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, copy + done, length - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    memset(copy + done, 0, length - done);
    if (!g_copiedViews.Remember(copy, length)) {
        free(copy);
        return nullptr;
    }
    return copy;
}

void* MappingOf(int fd, size_t length)
{
    // Not at load time: a program that never maps a file keeps its SIGBUS
    // handling untouched.
    InstallBusErrorHandler();
    // Populating the whole view up front measured faster than faulting it
    // in as the scan reads; sequential-access advice gained nothing.
    void* view = mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (view == MAP_FAILED)
        return nullptr;
    if (!g_mappedViews.Remember(view, length)) {
        munmap(view, length);
        return nullptr;
    }
    return view;
}

} // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protection,
                          DWORD maxSizeHigh, DWORD maxSizeLow, LPCSTR name)
{
    StandinHandle* source = AsKind(file, StandinHandle::File);
    if (!source || protection != PAGE_READONLY || maxSizeHigh != 0 || maxSizeLow != 0 || name)
        return nullptr;
    // The size the file's handle knows, so the view covers every byte its
    // caller was told of, even if the file has shrunk since.
    if (source->size == 0)
        return nullptr;
    StandinHandle* mapping = new (std::nothrow)
        StandinHandle{StandinHandle::Mapping, -1, source, source->size, {1}};
    if (mapping)
        source->users.fetch_add(1);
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
    // Up to the limit a copy is cheaper: reading it takes one call, and
    // freeing it no unmapping, which interrupts every other CPU the process
    // ran on to flush its address cache. The engine only reads its views,
    // so a copy serves as well as a read-only mapping.
    const int fd = source->source->fd;
    return length <= kLargestCopiedView ? CopyOf(fd, length) : MappingOf(fd, length);
}

BOOL UnmapViewOfFile(LPCVOID view)
{
    // Copies first: most views are.
    if (g_copiedViews.Forget(view) != 0) {
        free(const_cast<void*>(view));
        return TRUE;
    }
    const size_t length = g_mappedViews.Forget(view);
    return length != 0 && munmap(const_cast<void*>(view), length) == 0;
}
