// A bus error of the test process's own, outside anything the engine maps:
// a read past the end of a memory file that shrank under its mapping.
#pragma once

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

// For a child that is meant to die of it: no core file is left behind, and
// a memory file vanishes with the process. Returns only if no signal ends
// the process.
inline void ReadPastTheEndOfAShrunkMapping()
{
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const long page = sysconf(_SC_PAGESIZE);
    int own = memfd_create("own", 0);
    if (own < 0 || ftruncate(own, page) != 0)
        return;
    void* mapped = mmap(nullptr, size_t(page), PROT_READ, MAP_SHARED, own, 0);
    if (mapped == MAP_FAILED || ftruncate(own, 0) != 0)
        return;
    (void)*static_cast<volatile const char*>(mapped);
}
