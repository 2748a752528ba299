// Replaces a file at the moment the dialog opens it: the test program's own
// open(), which the dialog's code calls in place of the C library's, first
// renames another file over the one that a test names.
#pragma once

#include <string>

// The next open of target renames replacement over it first, once.
void SwapAtNextOpen(const std::string& target, const std::string& replacement);
// Whether that swap has been made since it was asked for.
bool SwapMade();
