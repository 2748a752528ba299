// FindFirstFileA, FindNextFileA and FindClose over opendir and readdir, with
// the listing's wildcard rules and attributes.
#include "win32_standin.h"
#include "wildcard.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

namespace {

struct FreeText {
    void operator()(char* text) const { free(text); }
};
typedef std::unique_ptr<char, FreeText> Text;

// What a listing's handle points to: the open folder and the name pattern.
struct Listing {
    DIR* folder = nullptr;
    Text pattern;
    bool everyName = false;

    ~Listing()
    {
        if (folder)
            closedir(folder);
    }
};

DWORD AttributesOf(DIR* folder, const struct dirent* entry)
{
    unsigned char type = entry->d_type;
    struct stat info;
    if (type == DT_UNKNOWN) {
        if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return FILE_ATTRIBUTE_NORMAL;
        type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
    }
    if (type == DT_DIR)
        return FILE_ATTRIBUTE_DIRECTORY;
    if (type != DT_LNK)
        return FILE_ATTRIBUTE_NORMAL;
    // A link to a folder lists as a folder, as a junction does.
    DWORD attributes = FILE_ATTRIBUTE_REPARSE_POINT;
    if (fstatat(dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    return attributes;
}

// Reads on to the next entry that matches and whose name fits the record.
bool NextMatch(Listing& listing, LPWIN32_FIND_DATAA record)
{
    while (const struct dirent* entry = readdir(listing.folder)) {
        size_t length = strlen(entry->d_name);
        if (length >= sizeof record->cFileName
            || (!listing.everyName && !NameMatchesPattern(entry->d_name, listing.pattern.get())))
            continue;
        record->dwFileAttributes = AttributesOf(listing.folder, entry);
        // Links are the only reparse points here.
        record->dwReserved0 = (record->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            ? IO_REPARSE_TAG_SYMLINK : 0;
        memcpy(record->cFileName, entry->d_name, length + 1);
        record->cAlternateFileName[0] = '\0';
        return true;
    }
    return false;
}

// The folder part is everything before the last '/': none means the current
// folder, an empty one the root.
DIR* OpenFolderOf(const char* pattern, const char* lastSeparator)
{
    if (!lastSeparator)
        return opendir(".");
    if (lastSeparator == pattern)
        return opendir("/");
    Text folder(strndup(pattern, static_cast<size_t>(lastSeparator - pattern)));
    return folder ? opendir(folder.get()) : nullptr;
}

} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA record)
{
    if (!pattern || !record)
        return INVALID_HANDLE_VALUE;
    const char* lastSeparator = strrchr(pattern, '/');
    std::unique_ptr<Listing> listing(new (std::nothrow) Listing);
    if (!listing)
        return INVALID_HANDLE_VALUE;
    // The caller may reuse its pattern buffer while the listing is open.
    listing->pattern.reset(strdup(lastSeparator ? lastSeparator + 1 : pattern));
    if (!listing->pattern)
        return INVALID_HANDLE_VALUE;
    listing->everyName = PatternMatchesEveryName(listing->pattern.get());

    listing->folder = OpenFolderOf(pattern, lastSeparator);
    if (!listing->folder || !NextMatch(*listing, record))
        return INVALID_HANDLE_VALUE;
    return listing.release();
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA record)
{
    if (!find || find == INVALID_HANDLE_VALUE || !record)
        return FALSE;
    return NextMatch(*static_cast<Listing*>(find), record);
}

BOOL FindClose(HANDLE find)
{
    if (!find || find == INVALID_HANDLE_VALUE)
        return FALSE;
    delete static_cast<Listing*>(find);
    return TRUE;
}
