// What a stand-in HANDLE points to: an open descriptor and a size: for a
// file the one GetFileSize last reported, for a mapping the one it covers.
#pragma once

#include <stdint.h>

struct StandinHandle {
    enum Kind { File, Mapping } kind;
    int fd;
    uint64_t size;
};
