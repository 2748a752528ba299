// The one definition of an e-mail address: at each at sign, a domain forwards
// and a local part backwards, every read bounded by the buffer.
#include "EmailExtractor.h"

#include <stdint.h>
#include <string.h>

namespace {

typedef unsigned char Byte;

inline bool IsLetter(Byte c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(Byte c) { return c >= '0' && c <= '9'; }
inline bool IsLetterOrDigit(Byte c) { return IsLetter(c) || IsDigit(c); }
inline bool IsLabelByte(Byte c) { return IsLetterOrDigit(c) || c == '-'; }

// Letters, digits and the RFC 5322 atom punctuation except the solidus.
inline bool IsLocalPartByte(Byte c)
{
    if (IsLetterOrDigit(c))
        return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*':
    case '+': case '-': case '=': case '?': case '^': case '_': case '`':
    case '{': case '|': case '}': case '~':
        return true;
    default:
        return false;
    }
}

bool ScanDomainLabel(const Byte* buffer, uint32_t length, uint32_t s, uint32_t& end)
{
    if (s >= length || !IsLetterOrDigit(buffer[s])) {
        end = s;
        return false;
    }
    uint32_t i = s + 1;
    while (i < length && IsLabelByte(buffer[i]))
        ++i;
    // Trailing hyphens are not part of the label, wherever it stopped.
    while (i > s + 1 && !IsLetterOrDigit(buffer[i - 1]))
        --i;
    end = i;
    return i - s >= 2;
}

bool ScanDomain(const Byte* buffer, uint32_t length, uint32_t from, uint32_t& end)
{
    unsigned labels = 0;
    uint32_t s = from;
    uint32_t e;
    while (ScanDomainLabel(buffer, length, s, e)) {
        ++labels;
        if (e < length && buffer[e] == '.')
            s = e + 1;
        else
            break;
    }
    end = e;
    uint32_t lastLength = e - s;
    return labels >= 2 && lastLength >= 2 && lastLength <= 4 && IsLetter(buffer[s]);
}

bool ScanLocalRun(const Byte* buffer, uint32_t p, uint32_t& start)
{
    start = p;
    if (p == 0 || !IsLocalPartByte(buffer[p - 1]))
        return false;
    while (start > 0 && IsLocalPartByte(buffer[start - 1]))
        --start;
    return true;
}

bool ScanLocalPart(const Byte* buffer, uint32_t at, uint32_t& start)
{
    uint32_t p = at;
    for (;;) {
        if (!ScanLocalRun(buffer, p, start))
            return false;
        if (start == 0 || buffer[start - 1] != '.')
            return true;
        p = start - 1;
    }
}

bool MatchAddressAt(const Byte* buffer, uint32_t length, uint32_t at,
                    uint32_t& start, uint32_t& end)
{
    return ScanDomain(buffer, length, at + 1, end) && ScanLocalPart(buffer, at, start);
}

} // namespace

int CEmailExtractor::SearchBuffer(char* buffer, unsigned int length)
{
    const Byte* bytes = reinterpret_cast<const Byte*>(buffer);
    int count = 0;
    // Byte 0 is never taken as an at sign.
    uint32_t position = 1;
    while (position < length) {
        const void* at = memchr(bytes + position, '@', length - position);
        if (!at)
            break;
        position = static_cast<uint32_t>(static_cast<const Byte*>(at) - bytes);
        uint32_t start, end;
        if (MatchAddressAt(bytes, length, position, start, end)
            && Add(buffer + start, static_cast<int>(end - start)))
            ++count;
        // The domain's bytes and the byte where it stopped are never
        // examined again.
        if (end >= length)
            break;
        position = end + 1;
    }
    return count;
}
