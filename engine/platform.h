// The Win32 calls the engine makes: the real ones on Windows, our POSIX
// stand-in everywhere else. No other engine file needs to know which.
#pragma once

#if defined(_WIN32)
#  define WIN32_LEAN_AND_MEAN
#  include <windows.h>
constexpr char kPathSeparator = '\\';
#else
#  include "posix/win32_standin.h"
constexpr char kPathSeparator = '/';
#endif
