// A scan that maps its file, and so puts the engine's SIGBUS handler in
// place: the file is larger than the largest view the stand-in copies.
#pragma once

#include "views.h"

#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// The path of a new memory file holding the text, then zeros up to one byte
// past the copy limit; empty when it cannot be made. For a child that is
// meant to die: the file vanishes with the process.
inline std::string MappedMemoryFile(const std::string& text)
{
    const int fd = memfd_create("scanned", 0);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())
        || ftruncate(fd, off_t(kLargestCopiedView) + 1) != 0)
        return std::string();
    return "/proc/self/fd/" + std::to_string(fd);
}

// What handles SIGBUS now; a mapping scan replaces it with the engine's.
inline void (*BusErrorHandler())(int)
{
    struct sigaction now;
    sigaction(SIGBUS, nullptr, &now);
    return now.sa_handler;
}
