// The open() and open64() of a test program, which its own calls and its
// libraries' bind to before the C library's; each makes the swap that is
// armed, then hands on to the C library's.
#include "SwapAtOpen.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <stdarg.h>
#include <stdio.h>

namespace {

struct Swap {
    std::mutex mutex;  // the opener may be another thread, GTK's own too
    std::string path, replacement;
    bool armed = false, made = false;
};

// Made at its first use: libraries open files before the program's own
// statics exist.
Swap& TheSwap()
{
    static Swap swap;
    return swap;
}

void SwapIfArmed(const char* path)
{
    Swap& swap = TheSwap();
    const std::lock_guard<std::mutex> lock(swap.mutex);
    if (swap.armed && path && swap.path == path) {
        swap.armed = false;
        swap.made = rename(swap.replacement.c_str(), path) == 0;
    }
}

typedef int (*Open)(const char*, int, ...);

Open Next(const char* symbol)
{
    return reinterpret_cast<Open>(dlsym(RTLD_NEXT, symbol));
}

int SwapThenOpen(Open next, const char* path, int flags, va_list rest)
{
    SwapIfArmed(path);
    const mode_t mode = OpenTakesAMode(flags) ? va_arg(rest, mode_t) : 0;
    return next(path, flags, mode);
}

} // namespace

// Which of the two a caller binds to depends on the file-offset setting it
// was built with: the dialog's, of 64 bits, renames open() to open64(). So
// this file is built without one, or its open() would be a second open64().
extern "C" int open(const char* path, int flags, ...)
{
    static const Open next = Next("open");
    va_list rest;
    va_start(rest, flags);
    const int fd = SwapThenOpen(next, path, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    static const Open next = Next("open64");
    va_list rest;
    va_start(rest, flags);
    const int fd = SwapThenOpen(next, path, flags, rest);
    va_end(rest);
    return fd;
}

bool OpenTakesAMode(int flags)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

SwapAtOpen::SwapAtOpen(const std::string& path, const std::string& replacement)
{
    Swap& swap = TheSwap();
    const std::lock_guard<std::mutex> lock(swap.mutex);
    swap.path = path;
    swap.replacement = replacement;
    swap.made = false;
    swap.armed = true;
}

SwapAtOpen::~SwapAtOpen()
{
    Swap& swap = TheSwap();
    const std::lock_guard<std::mutex> lock(swap.mutex);
    swap.armed = false;
}

bool SwapAtOpen::Made() const
{
    Swap& swap = TheSwap();
    const std::lock_guard<std::mutex> lock(swap.mutex);
    return swap.made;
}
