// An open() in the test program itself, which the linker binds before the
// C library's. Built with the dialog's flags, it carries the name that the
// dialog's calls use (open64 where files are opened with 64-bit offsets).
#include "OpenSwap.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

struct Swap {
    std::mutex mutex;  // GTK's own threads open files too
    std::string target, replacement;
    bool made = false;
};

// Made at its first use: libraries open files before the program's own
// statics exist.
Swap& TheSwap()
{
    static Swap swap;
    return swap;
}

}  // namespace

void SwapAtNextOpen(const std::string& target, const std::string& replacement)
{
    Swap& swap = TheSwap();
    const std::lock_guard<std::mutex> lock(swap.mutex);
    swap.target = target;
    swap.replacement = replacement;
    swap.made = false;
}

bool SwapMade()
{
    Swap& swap = TheSwap();
    const std::lock_guard<std::mutex> lock(swap.mutex);
    return swap.made;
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
    {
        Swap& swap = TheSwap();
        const std::lock_guard<std::mutex> lock(swap.mutex);
        if (!swap.target.empty() && swap.target == path) {
            swap.made = std::rename(swap.replacement.c_str(), path) == 0;
            swap.target.clear();
        }
    }
    using Open = int (*)(const char*, int, ...);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}
