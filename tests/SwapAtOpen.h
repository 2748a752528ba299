// A path replaced at the very moment it is opened: the swap that an editor's
// or a sync client's save makes by rename, at the worst time for whoever
// looked at the path before opening it.
#pragma once

#include <string>

// While it lives, the first open() of the path, by the test, the engine or
// the dialog and on any thread, first renames the replacement over the
// path, then opens.
class SwapAtOpen {
public:
    SwapAtOpen(const std::string& path, const std::string& replacement);
    ~SwapAtOpen();
    SwapAtOpen(const SwapAtOpen&) = delete;
    SwapAtOpen& operator=(const SwapAtOpen&) = delete;

    // True once the swap was made: proof that the open was intercepted.
    bool Made() const;
};

// Whether open() reads a mode after these flags: only when it may create a
// file. O_TMPFILE holds O_DIRECTORY's bit, so the open of a folder reads none.
bool OpenTakesAMode(int flags);
