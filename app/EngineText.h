// The text the engine reads: 8-bit, in the encoding in which the system
// names files, which on Windows is the ANSI code page of FindFirstFileA.
#pragma once

#include <wx/buffer.h>

class wxString;

// A text, such as the folder, in that encoding; false when the encoding
// cannot hold one of its characters, so that no other path is walked in the
// folder's place. On Windows the address box is saved in it too, so that
// the file and the folder agree on what the code page is.
bool ToEngineText(const wxString& text, wxCharBuffer& engineText);

// The patterns as the engine reads them, without those that the encoding
// cannot hold: no file name listed in that encoding can match them. False
// when the text had patterns and none is left, so nothing matches.
bool ToEnginePatterns(const wxString& patterns, wxCharBuffer& enginePatterns);
