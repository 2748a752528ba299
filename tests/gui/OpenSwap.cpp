// An open() in the test program itself, which the dynamic linker binds
// before the C library's for the program and every library it loads.
#include "OpenSwap.h"

#include <cstdarg>
#include <cstdio>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

std::string g_target, g_replacement;
bool g_swapped = false;

}  // namespace

void SwapAtNextOpen(const std::string& target, const std::string& replacement)
{
    g_target = target;
    g_replacement = replacement;
    g_swapped = false;
}

bool SwapMade()
{
    return g_swapped;
}

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (!g_target.empty() && g_target == path) {
        g_swapped = std::rename(g_replacement.c_str(), path) == 0;
        g_target.clear();
    }
    using Open = int (*)(const char*, int, ...);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}
