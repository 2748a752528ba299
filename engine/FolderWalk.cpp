// The folder walk: every file of a folder that matches the filter's patterns,
// then, when recursive, every subfolder depth first; and the two walks built
// on it, counting and scanning.
#include "EmailExtractor.h"
#include "FolderEntries.h"
#include "platform.h"

#include <string.h>

namespace {

// A pattern or path holds at most 271 characters and its NUL.
const size_t kPathBufferSize = 272;

// One open folder listing, closed however the level that opened it ends.
class Listing {
public:
    Listing(const char* pattern, WIN32_FIND_DATAA& entry)
        : entry_(entry), handle_(FindFirstFileA(pattern, &entry))
    {
    }
    ~Listing()
    {
        if (IsOpen())
            FindClose(handle_);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Next() { return FindNextFileA(handle_, &entry_) != FALSE; }

private:
    WIN32_FIND_DATAA& entry_;
    HANDLE handle_;
};

// Puts the text after the prefix that the buffer already holds; false, and
// the buffer's text unchanged, when the result would not fit.
bool AppendAfterPrefix(char* buffer, size_t prefixLength, const char* text, size_t length)
{
    if (prefixLength + length >= kPathBufferSize)
        return false;
    memcpy(buffer + prefixLength, text, length);
    buffer[prefixLength + length] = '\0';
    return true;
}

bool IsDotOrDotDot(const char* name)
{
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

// Callback results are summed as 32-bit numbers that wrap, never overflow.
int AddWrapping(int sum, int value)
{
    return static_cast<int>(static_cast<unsigned int>(sum) + static_cast<unsigned int>(value));
}

// Visits the entries that the pattern lists and that are not folders.
int VisitFiles(const char* pattern, char* path, size_t prefixLength, FileCallback callback,
               void* user)
{
    WIN32_FIND_DATAA entry;
    Listing files(pattern, entry);
    if (!files.IsOpen())
        return 0;
    int sum = 0;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            || !AppendAfterPrefix(path, prefixLength, entry.cFileName, strlen(entry.cFileName)))
            continue;
        sum = AddWrapping(sum, callback ? callback(path, user) : 1);
    } while (files.Next());
    return sum;
}

int SearchFileCallback(const char* path, void* user)
{
    return static_cast<CEmailExtractor*>(user)->SearchFile(path);
}

} // namespace

int CEmailExtractor::ParseFolder(const char* folder, bool recursive, const char* filter,
                                 FileCallback callback, void* user)
{
    if (!folder || !*folder)
        return 0;
    size_t length = strlen(folder);
    if (folder[length - 1] == kPathSeparator)
        --length;
    // Every token and name, and "*", has a character at least, so nothing
    // fits after a longer prefix.
    size_t prefixLength = length + 1;
    if (prefixLength + 1 >= kPathBufferSize)
        return 0;
    char pattern[kPathBufferSize];
    char path[kPathBufferSize];
    memcpy(pattern, folder, length);
    pattern[length] = kPathSeparator;
    memcpy(path, pattern, prefixLength);

    const char* filterText = (filter && *filter) ? filter : "*";
    int sum = 0;
    for (const char* position = filterText; *position;) {
        size_t tokenLength = strcspn(position, "; ");
        if (tokenLength == 0) {
            ++position;
            continue;
        }
        const char* token = position;
        position += tokenLength;
        if (AppendAfterPrefix(pattern, prefixLength, token, tokenLength))
            sum = AddWrapping(sum, VisitFiles(pattern, path, prefixLength, callback, user));
    }
    if (!recursive)
        return sum;

    if (!AppendAfterPrefix(pattern, prefixLength, "*", 1))
        return sum;
    WIN32_FIND_DATAA entry;
    Listing folders(pattern, entry);
    if (!folders.IsOpen())
        return sum;
    do {
        if (!IsFolderToEnter(entry.dwFileAttributes, entry.dwReserved0)
            || IsDotOrDotDot(entry.cFileName)
            || !AppendAfterPrefix(path, prefixLength, entry.cFileName, strlen(entry.cFileName)))
            continue;
        sum = AddWrapping(sum, ParseFolder(path, true, filter, callback, user));
    } while (folders.Next());
    return sum;
}

int CEmailExtractor::CountFilesInFolder(const char* folder, bool recursive, const char* filter)
{
    return ParseFolder(folder, recursive, filter, nullptr, nullptr);
}

int CEmailExtractor::SearchFolder(const char* folder, bool recursive, const char* filter)
{
    return ParseFolder(folder, recursive, filter, SearchFileCallback, this);
}
