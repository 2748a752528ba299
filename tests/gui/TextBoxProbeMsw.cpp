// The GUI tests' view of a multi-line edit control's lines and scrolling,
// which it keeps up to date as its text changes. Under Wine, EM_POSFROMCHAR
// places every character of the box's long line at the line's start, and
// moving the caret does not scroll sideways; the scroll bars tell where the
// text is.
#include "TextBoxProbe.h"

#include <wx/textctrl.h>
#include <wx/msw/wrapwin.h>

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

bool ShowsItsStart(wxTextCtrl& box)
{
    const HWND edit = EditOf(box);
    SCROLLINFO sideways = {sizeof sideways, SIF_POS, 0, 0, 0, 0, 0};
    // Without a horizontal scroll bar the text is never scrolled sideways.
    const bool scrolled = GetScrollInfo(edit, SB_HORZ, &sideways) && sideways.nPos != 0;
    return !scrolled && SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 0;
}

void ScrollToEnd(wxTextCtrl& box)
{
    const HWND edit = EditOf(box);
    SendMessageW(edit, WM_HSCROLL, SB_RIGHT, 0);
    SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
}

// Drawn into a bitmap of its own, the box's pixels do not depend on what
// covers it on the screen.
int TextPixelCount(wxTextCtrl& box)
{
    const HWND edit = EditOf(box);
    RECT area;
    GetClientRect(edit, &area);
    const HDC screen = GetDC(nullptr);
    const HDC canvas = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ before = SelectObject(canvas, bitmap);
    const wxColour colour = box.GetBackgroundColour();
    const COLORREF background = RGB(colour.Red(), colour.Green(), colour.Blue());
    const HBRUSH fill = CreateSolidBrush(background);
    FillRect(canvas, &area, fill);
    DeleteObject(fill);
    SendMessageW(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT | PRF_ERASEBKGND);
    int count = 0;
    for (int y = 0; y < area.bottom; ++y)
        for (int x = 0; x < area.right; ++x)
            count += GetPixel(canvas, x, y) != background;
    SelectObject(canvas, before);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    return count;
}
