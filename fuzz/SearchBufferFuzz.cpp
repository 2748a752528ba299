// Fuzzes the address recogniser: any bytes, read only within their length,
// and every stored address a span of them of at least 7 bytes.
#include "EmailExtractor.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's length, so a read past it is caught.
    std::vector<char> buffer(data, data + size);
    CEmailExtractor extractor;
    int stored = extractor.SearchBuffer(buffer.data(), static_cast<unsigned int>(size));
    if (stored != extractor.m_emailCount)
        abort();
    for (int i = 0; i < extractor.m_emailCount; ++i) {
        const char* address = extractor.m_emails[i];
        const char* end = address + strlen(address);
        if (end - address < 7
            || std::search(buffer.begin(), buffer.end(), address, end) == buffer.end())
            abort();
    }
    // Everything the buffer holds is known now.
    if (extractor.SearchBuffer(buffer.data(), static_cast<unsigned int>(size)) != 0
        || extractor.m_emailCount != stored)
        abort();
    return 0;
}
