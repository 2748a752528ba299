// The GUI tests' view of a multi-line edit control's lines and scrolling,
// which it keeps up to date as its text changes.
#include "TextBoxProbe.h"

#include <wx/textctrl.h>
#include <wx/msw/wrapwin.h>

#include <windowsx.h>

namespace {

HWND EditOf(wxTextCtrl& box)
{
    return static_cast<HWND>(box.GetHandle());
}

}  // namespace

int ShownLineCount(wxTextCtrl& box)
{
    const HWND edit = EditOf(box);
    const LRESULT lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    int shown = 0;
    for (LRESULT line = 0; line < lines; ++line) {
        const LRESULT start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        shown += SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0) > 0;
    }
    return shown;
}

// The place of a character is given in the client area, where the text is
// drawn in the formatting rectangle from wherever it is scrolled to.
bool ShowsItsStart(wxTextCtrl& box)
{
    const HWND edit = EditOf(box);
    RECT format;
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const LRESULT place = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    return GET_X_LPARAM(place) == format.left && GET_Y_LPARAM(place) == format.top;
}
