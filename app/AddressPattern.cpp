// Wildcard matching that retries only the latest star: once the part of the
// pattern between two stars has matched at its earliest place, giving the
// earlier star more text only moves that part later, a shift the later star
// can take up just as well.
#include "AddressPattern.h"

namespace {

using Position = wxString::const_iterator;

// Past a star and the stars and question marks it takes in.
Position SkipStar(Position star, Position patternEnd)
{
    Position next = star;
    ++next;
    while (next != patternEnd && (*next == wxT('*') || *next == wxT('?')))
        ++next;
    return next;
}

}  // namespace

bool MatchesAddressPattern(const wxString& address, const wxString& pattern)
{
    const Position textEnd = address.end(), patternEnd = pattern.end();
    Position text = address.begin(), next = pattern.begin();
    // Where the pattern goes on after the latest star, and the first text
    // character that star has not yet taken.
    bool sawStar = false;
    Position afterStar = patternEnd, retryFrom = textEnd;

    // Bound: retryFrom only moves forward, one character per retry, and
    // between two retries the loop takes at most one step per pattern
    // character, so a text of n and a pattern of m cost O(n * m) steps.
    while (text != textEnd) {
        if (next != patternEnd && *next == wxT('*')) {
            next = SkipStar(next, patternEnd);
            if (next == patternEnd)
                return true;
            sawStar = true;
            afterStar = next;
            retryFrom = text;
        } else if (next != patternEnd && (*next == wxT('?') || *next == *text)) {
            ++next;
            ++text;
        } else if (sawStar) {
            // Let the star take one more character and match on from there.
            text = ++retryFrom;
            next = afterStar;
        } else {
            return false;
        }
    }
    // The text is used up: what is left of the pattern must ask for nothing.
    if (next != patternEnd && *next == wxT('*'))
        next = SkipStar(next, patternEnd);
    return next == patternEnd;
}
