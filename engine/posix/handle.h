// What a stand-in HANDLE points to. A file holds its descriptor and its size;
// a mapping holds the file it was made of and the size it covers. Each
// mapping keeps its file alive, so the two handles close in either order.
#pragma once

#include <atomic>
#include <stdint.h>

struct StandinHandle {
    enum Kind { File, Mapping } kind;
    int fd;                // a file's; -1 for a mapping
    StandinHandle* source; // a mapping's file; null for a file
    // A file's size as this handle knows it: taken when it was opened, and
    // grown by its writes. On Windows no other opener can write the file
    // meanwhile, as it is shared for reading at most.
    uint64_t size;
    std::atomic<int> users; // the handle itself and the mappings made of it
};
