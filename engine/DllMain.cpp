// The library's entry routine: the engine does no work of its own when it is
// loaded or unloaded.
#include "platform.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
