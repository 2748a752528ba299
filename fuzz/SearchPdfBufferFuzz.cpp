// Fuzzes the PDF stream scan: keyword search, stream bounds and inflation
// over any bytes, read only within their length.
#include "EmailExtractor.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's length, so a read past it is caught.
    std::vector<char> buffer(data, data + size);
    CEmailExtractor extractor;
    int stored = extractor.SearchPDFBuffer(buffer.data(), static_cast<unsigned int>(size));
    if (stored != extractor.m_emailCount)
        abort();
    for (int i = 0; i < extractor.m_emailCount; ++i) {
        if (strlen(extractor.m_emails[i]) < 7)
            abort();
    }
    return 0;
}
