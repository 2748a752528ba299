// The address box's wildcard filter: whether a whole address matches a
// pattern of '*' and '?'.
#pragma once

#include <wx/string.h>

// '*' stands for any run of characters, none included, '?' for exactly one,
// and every other character for itself, letter case counting; there is no
// escape. Every '*' and '?' right after a '*' is taken into that star and
// asks for no character of its own. An empty pattern matches only an empty
// address.
bool MatchesAddressPattern(const wxString& address, const wxString& pattern);
