#include "EngineText.h"

#include <wx/string.h>

#include <string>

#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#endif

bool ToEngineText(const wxString& text, wxCharBuffer& engineText)
{
#ifdef _WIN32
    // No best fit: a character the code page lacks must not become a
    // look-alike that names another file, nor a '?' that matches any.
    // UTF-8 holds every character but refuses those two flags.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    BOOL* const lossyOut = utf8 ? NULL : &lossy;
    const wchar_t* const wide = text.wc_str();
    const int size = WideCharToMultiByte(CP_ACP, flags, wide, -1, NULL, 0, NULL, lossyOut);
    if (size == 0 || lossy)
        return false;
    wxCharBuffer converted(size - 1);
    if (WideCharToMultiByte(CP_ACP, flags, wide, -1, converted.data(), size, NULL, lossyOut) != size || lossy)
        return false;
    engineText = converted;
    return true;
#else
    wxCharBuffer converted = text.mb_str(*wxConvFileName);
    if (!text.empty() && converted.length() == 0)
        return false;
    engineText = converted;
    return true;
#endif
}

namespace {

bool IsPatternSeparator(wxUniChar character)
{
    return character == wxT(';') || character == wxT(' ');
}

}  // namespace

bool ToEnginePatterns(const wxString& patterns, wxCharBuffer& enginePatterns)
{
    // The separators go over as they stand: a text of separators alone visits
    // no file, and only an empty one every file.
    std::string kept;
    bool anyPattern = false;
    bool anyKept = false;
    for (wxString::const_iterator position = patterns.begin(); position != patterns.end();) {
        if (IsPatternSeparator(*position)) {
            kept += static_cast<char>(wxUniChar(*position).GetValue());
            ++position;
            continue;
        }
        const wxString::const_iterator start = position;
        while (position != patterns.end() && !IsPatternSeparator(*position))
            ++position;
        anyPattern = true;
        wxCharBuffer pattern;
        if (!ToEngineText(wxString(start, position), pattern))
            continue;
        kept += pattern.data();
        anyKept = true;
    }
    enginePatterns = wxCharBuffer(kept.c_str());
    return anyKept || !anyPattern;
}
