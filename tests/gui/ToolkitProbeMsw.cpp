// The GUI tests' view of Windows: the clipboard through the Win32 API, the
// WM_SETTEXT messages a static control receives, a static control's text
// measured as it draws it, a progress bar's position in its range.
#include "ToolkitProbe.h"

#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/window.h>
#include <wx/msw/wrapwin.h>

#include <commctrl.h>

#include <vector>

namespace {

HWND WindowOf(wxWindow& window)
{
    return static_cast<HWND>(window.GetHandle());
}

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    std::string converted(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, &converted[0], size, NULL, NULL);
    return converted;
}

std::wstring Wide(const std::string& text, UINT codePage = CP_UTF8)
{
    const int size = MultiByteToWideChar(codePage, 0, text.c_str(), -1, NULL, 0);
    std::wstring converted(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(codePage, 0, text.c_str(), -1, &converted[0], size);
    return converted;
}

// The clipboard, open while this lives.
class OpenClipboardGuard {
public:
    explicit OpenClipboardGuard(HWND owner) : open_(OpenClipboard(owner)) {}
    ~OpenClipboardGuard()
    {
        if (open_)
            CloseClipboard();
    }
    OpenClipboardGuard(const OpenClipboardGuard&) = delete;
    OpenClipboardGuard& operator=(const OpenClipboardGuard&) = delete;

    explicit operator bool() const { return open_; }

private:
    BOOL open_;
};

// The clipboard's data in one format, as bytes, or nothing.
template <typename Character>
std::basic_string<Character> ClipboardData(UINT format)
{
    HANDLE data = GetClipboardData(format);
    if (!data)
        return {};
    const auto* text = static_cast<const Character*>(GlobalLock(data));
    if (!text)
        return {};
    const std::basic_string<Character> copy(text);
    GlobalUnlock(data);
    return copy;
}

// A window that owns what the test puts on the clipboard: without an owner,
// SetClipboardData fails.
class MessageWindow {
public:
    MessageWindow() : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL)) {}
    ~MessageWindow() { DestroyWindow(window_); }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND get() const { return window_; }

private:
    HWND window_;
};

}  // namespace

std::string WithLineBreaks(const std::string& text)
{
    std::string broken;
    for (char character : text) {
        if (character == '\n')
            broken += '\r';
        broken += character;
    }
    return broken;
}

// Windows makes CF_TEXT from CF_UNICODETEXT, in the ANSI code page; both
// must hold the same text.
std::string ClipboardText()
{
    const OpenClipboardGuard clipboard(NULL);
    if (!clipboard) {
        ADD_FAILURE() << "the clipboard cannot be opened: error " << GetLastError();
        return {};
    }
    const std::wstring unicode = ClipboardData<wchar_t>(CF_UNICODETEXT);
    const std::string ansi = ClipboardData<char>(CF_TEXT);
    EXPECT_EQ(Utf8(Wide(ansi, CP_ACP).c_str()), Utf8(unicode.c_str())) << "CF_TEXT against CF_UNICODETEXT";
    return Utf8(unicode.c_str());
}

void SetClipboardText(const std::string& text)
{
    const MessageWindow owner;
    const OpenClipboardGuard clipboard(owner.get());
    ASSERT_TRUE(clipboard) << "the clipboard cannot be opened: error " << GetLastError();
    ASSERT_TRUE(EmptyClipboard());
    const std::wstring wide = Wide(text);
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_TRUE(memory);
    memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    // The clipboard owns the memory once it has taken it.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) {
        GlobalFree(memory);
        ADD_FAILURE() << "SetClipboardData failed: error " << GetLastError();
    }
}

// wxMSW's chooser reports the path it was given last.
void ChooseFile(wxFileDialog& chooser, const std::string& path)
{
    chooser.SetPath(wxString::FromUTF8(path));
}

struct LabelTextWatch::Native {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR watch)
    {
        if (message == WM_SETTEXT)
            reinterpret_cast<LabelTextWatch*>(watch)->changed_(Utf8(reinterpret_cast<const wchar_t*>(lParam)));
        return DefSubclassProc(window, message, wParam, lParam);
    }

    HWND label;
};

LabelTextWatch::LabelTextWatch(wxWindow& label, std::function<void(const std::string&)> changed)
    : changed_(std::move(changed)), native_(new Native{WindowOf(label)})
{
    SetWindowSubclass(native_->label, &Native::Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

LabelTextWatch::~LabelTextWatch()
{
    RemoveWindowSubclass(native_->label, &Native::Procedure, 0);
}

namespace {

// The size in which a static control draws its text: with the font it was
// given, on one line, expanding tabs as a left-aligned static control does.
wxSize NeededSize(HWND label)
{
    std::vector<wchar_t> text(GetWindowTextLengthW(label) + 1);
    GetWindowTextW(label, text.data(), static_cast<int>(text.size()));
    HDC context = GetDC(label);
    const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT needed = {0, 0, 0, 0};
    DrawTextW(context, text.data(), -1, &needed, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(context, previous);
    ReleaseDC(label, context);
    return {needed.right, needed.bottom};
}

}  // namespace

// Windows moves and sizes a control at once, so the size wxWidgets gave
// it is the size in which it is drawn.
testing::AssertionResult SizedForItsText(wxWindow& label)
{
    RECT client;
    GetClientRect(WindowOf(label), &client);
    const wxSize needed = NeededSize(WindowOf(label));
    if (client.right >= needed.x && client.bottom >= needed.y)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "drawn in " << client.right << "x" << client.bottom << ", needs "
                                       << needed.x << "x" << needed.y;
}

testing::AssertionResult DrawnWithItsWholeText(wxWindow& label)
{
    return SizedForItsText(label);
}

double ShownFill(wxGauge& gauge)
{
    HWND bar = WindowOf(gauge);
    const LRESULT position = SendMessageW(bar, PBM_GETPOS, 0, 0);
    const LRESULT low = SendMessageW(bar, PBM_GETRANGE, TRUE, 0), high = SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
    return high > low ? static_cast<double>(position - low) / (high - low) : 0.0;
}
