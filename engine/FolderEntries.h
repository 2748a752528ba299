// Which entries of a folder listing the walk enters as subfolders.
#pragma once

#include "platform.h"

// Every folder but those that name another place (symbolic links, junctions,
// mount points), which could lead back onto the walk's own path. Other
// reparse points, such as the folders a cloud-sync client keeps, are
// ordinary folders to the walk. The tag counts only where the attributes
// say that there is one.
inline bool IsFolderToEnter(DWORD attributes, DWORD reparseTag)
{
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !IsReparseTagNameSurrogate(reparseTag);
}
