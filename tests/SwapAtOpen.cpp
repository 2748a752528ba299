// The open() and open64() of the test program, which the engine's calls
// bind to as well, as a program's own definitions come before the C
// library's; each hands on to the C library's after the swap.
#include "SwapAtOpen.h"

#include <atomic>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>

namespace {

// Written only while no swap is armed; the opener may be another thread.
std::string g_path;
std::string g_replacement;
std::atomic<bool> g_armed{false};
std::atomic<bool> g_made{false};

void SwapIfArmed(const char* path)
{
    if (path && g_armed && g_path == path && g_armed.exchange(false)) {
        if (rename(g_replacement.c_str(), path) == 0)
            g_made = true;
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
    // Only these flags make open() read a mode.
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(rest, mode_t) : 0;
    return next(path, flags, mode);
}

} // namespace

// Which of the two the stand-in calls depends on its file-offset setting.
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

SwapAtOpen::SwapAtOpen(const std::string& path, const std::string& replacement)
{
    g_path = path;
    g_replacement = replacement;
    g_made = false;
    g_armed = true;
}

SwapAtOpen::~SwapAtOpen()
{
    g_armed = false;
}

bool SwapAtOpen::Made() const
{
    return g_made;
}
