// SearchFile: one file opened, mapped whole and read-only, scanned in place
// as PDF or as raw bytes, and released.
#include "EmailExtractor.h"
#include "platform.h"

#include <memory>
#include <string.h>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
typedef std::unique_ptr<void, HandleCloser> ScopedHandle;

struct ViewUnmapper {
    void operator()(LPVOID view) const { UnmapViewOfFile(view); }
};
typedef std::unique_ptr<void, ViewUnmapper> ScopedView;

} // namespace

int CEmailExtractor::SearchFile(const char* path)
{
    // Declared in the order acquired, so released view, mapping, file, also
    // when a scan throws.
    HANDLE opened = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_NO_BUFFERING, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return 0;
    ScopedHandle file(opened);

    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(file.get(), &sizeHigh);
    // A file of 4 GiB or more is skipped: its low 32 bits would scan only a
    // prefix of it.
    if (size == INVALID_FILE_SIZE || sizeHigh != 0 || size == 0)
        return 0;

    ScopedHandle mapping(CreateFileMappingA(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping)
        return 0;
    ScopedView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!view)
        return 0;

    // The scans take a char* but only read through it.
    char* bytes = static_cast<char*>(view.get());
    if (size >= 4 && memcmp(bytes, "%PDF", 4) == 0)
        return SearchPDFBuffer(bytes, size);
    return SearchBuffer(bytes, size);
}
