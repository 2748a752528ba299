// Fuzzes the folder listing's name matcher. The input is a name, a NUL and a
// pattern; without a NUL it is a name matched against an empty pattern.
#include "wildcard.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

std::string SwapAsciiCase(std::string text)
{
    for (char& c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            c = static_cast<char>(c ^ 0x20);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* separator = size ? static_cast<const char*>(memchr(bytes, '\0', size)) : nullptr;
    const std::string name(bytes, separator ? separator : bytes + size);
    const std::string pattern = separator ? std::string(separator + 1, bytes + size) : "";

    // A NUL in the pattern part ends it, as it would in the caller's string.
    bool matches = NameMatchesPattern(name.c_str(), pattern.c_str());
    if (NameMatchesPattern(SwapAsciiCase(name).c_str(), pattern.c_str()) != matches
        || NameMatchesPattern(name.c_str(), SwapAsciiCase(pattern).c_str()) != matches)
        abort();
    if (!NameMatchesPattern(name.c_str(), "*") || !NameMatchesPattern(name.c_str(), "*.*"))
        abort();
    return 0;
}
