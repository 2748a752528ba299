// What a stand-in HANDLE points to: an open descriptor and, for a mapping,
// the size it was made with.
#pragma once

#include <stdint.h>

struct StandinHandle {
    enum Kind { File, Mapping } kind;
    int fd;
    uint64_t size;
};
