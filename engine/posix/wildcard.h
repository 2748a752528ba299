// File-name wildcard matching by the rules of the Win32 folder listing, for
// the stand-in's FindFirstFileA.
#pragma once

// True when the whole name matches the pattern. ASCII letter case is ignored.
// '*' matches any run and '?' any one character; besides, as Windows does:
// a '?' may match nothing where the name has reached a dot or its end; a '.'
// at the end of the pattern or before '*' or '?' also matches the end of the
// name; a '*' before a '.' never runs past the name's last dot. So "*" and
// "*.*" match every name. Time grows with name length times pattern length,
// whatever the pattern.
bool NameMatchesPattern(const char* name, const char* pattern);

// True for the patterns that every name matches, "*" and "*.*", which the
// walk lists by; their listings need not match names one by one.
bool PatternMatchesEveryName(const char* pattern);
