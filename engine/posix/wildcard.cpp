// The folder listing's wildcard matcher: a set of pattern positions carried
// along the name, so no pattern can make it backtrack.
#include "wildcard.h"

#include <memory>
#include <stdlib.h>
#include <string.h>
#include <utility>

namespace {

// What one pattern character stands for; some depend on the character after.
enum Kind : unsigned char {
    Literal,
    AnyRun,       // '*'
    RunToLastDot, // '*' before '.'
    AnyOne,       // '?'
    DotOrEnd,     // '.' at the end or before '*' or '?'
};

Kind KindAt(const char* pattern, size_t j)
{
    char next = pattern[j + 1];
    switch (pattern[j]) {
    case '*':
        return next == '.' ? RunToLastDot : AnyRun;
    case '?':
        return AnyOne;
    case '.':
        return (next == '\0' || next == '*' || next == '?') ? DotOrEnd : Literal;
    default:
        return Literal;
    }
}

struct FreeBlock {
    void operator()(unsigned char* block) const { free(block); }
};

inline unsigned char FoldAscii(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Marks the positions reached from the marked ones without taking a name
// character, at name position i. Each such move leads one position on, so a
// single pass in order is enough.
void AddEmptyMatches(const unsigned char* kinds, size_t positions, const char* name, size_t i,
                     bool atEnd, unsigned char* states)
{
    for (size_t j = 0; j < positions; ++j) {
        if (!states[j])
            continue;
        bool empty = false;
        switch (kinds[j]) {
        case AnyRun:
        case RunToLastDot:
            empty = true;
            break;
        case AnyOne:
            empty = atEnd || name[i] == '.';
            break;
        case DotOrEnd:
            empty = atEnd;
            break;
        case Literal:
            break;
        }
        if (empty)
            states[j + 1] = 1;
    }
}

// Marks in next the positions reached from those marked in current by taking
// name character i; false when none is.
bool TakeCharacter(const unsigned char* kinds, const char* pattern, size_t positions,
                   const char* name, size_t i, size_t runLimit, const unsigned char* current,
                   unsigned char* next)
{
    memset(next, 0, positions + 1);
    unsigned char c = FoldAscii(name[i]);
    bool any = false;
    for (size_t j = 0; j < positions; ++j) {
        if (!current[j])
            continue;
        size_t to = j + 1;
        bool taken = false;
        switch (kinds[j]) {
        case AnyRun:
            to = j;
            taken = true;
            break;
        case RunToLastDot:
            to = j;
            taken = i < runLimit;
            break;
        case AnyOne:
            taken = true;
            break;
        case DotOrEnd:
            taken = name[i] == '.';
            break;
        case Literal:
            taken = FoldAscii(pattern[j]) == c;
            break;
        }
        if (taken) {
            next[to] = 1;
            any = true;
        }
    }
    return any;
}

} // namespace

bool NameMatchesPattern(const char* name, const char* pattern)
{
    size_t positions = strlen(pattern);
    size_t length = strlen(name);
    // The kinds and the two sets of positions, in one block; without it
    // nothing matches.
    std::unique_ptr<unsigned char, FreeBlock> block(
        static_cast<unsigned char*>(malloc(3 * (positions + 1))));
    if (!block)
        return false;
    unsigned char* kinds = block.get();
    unsigned char* current = kinds + positions + 1;
    unsigned char* next = current + positions + 1;
    for (size_t j = 0; j < positions; ++j)
        kinds[j] = KindAt(pattern, j);

    // A '*' before a '.' may take the characters before the name's last dot,
    // or all of a name without one.
    const char* lastDot = strrchr(name, '.');
    size_t runLimit = lastDot ? static_cast<size_t>(lastDot - name) : length;

    memset(current, 0, positions + 1);
    current[0] = 1;
    AddEmptyMatches(kinds, positions, name, 0, length == 0, current);
    for (size_t i = 0; i < length; ++i) {
        if (!TakeCharacter(kinds, pattern, positions, name, i, runLimit, current, next))
            return false;
        AddEmptyMatches(kinds, positions, name, i + 1, i + 1 == length, next);
        std::swap(current, next);
    }
    return current[positions] != 0;
}

bool PatternMatchesEveryName(const char* pattern)
{
    return strcmp(pattern, "*") == 0 || strcmp(pattern, "*.*") == 0;
}
