// Preloaded into the real program by e2e_entry.py: once the program's event
// loop runs, fails a wxWidgets assertion and logs a debug message, then
// writes "returned" into the file that TRAWLIX_TEST_MARK names.
#include <glib.h>
#include <wx/debug.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

namespace {

gboolean FailOnce(gpointer)
{
    wxFAIL_MSG("failed on purpose by the test");
    wxLogDebug("logged on purpose by the test");
    if (const char* mark = std::getenv("TRAWLIX_TEST_MARK")) {
        if (FILE* file = std::fopen(mark, "w")) {
            std::fputs("returned", file);
            std::fclose(file);
        }
    }
    return G_SOURCE_REMOVE;
}

// Before the program's main: the idle call waits for a main loop.
__attribute__((constructor)) void AddIdleCall()
{
    g_idle_add(FailOnce, nullptr);
}

}  // namespace
