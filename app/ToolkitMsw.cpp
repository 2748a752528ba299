// The Windows toolkit: native controls show these sizes legibly as they
// are, an edit control's text limit is raised by asking for none, the
// choosers open at their last path by themselves, and a scan drains the
// thread's message queue itself.
#include "Toolkit.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/msw/wrapwin.h>

#include "EngineText.h"

void ApplyCompactLook(wxWindow&)
{
}

void ShowFirstWherePlaced(wxTopLevelWindow&)
{
}

// A combo box is as high as its selection field and a frame around it.
// wxWidgets leaves the field's height to Windows when the height asked for
// is the one it reckons Windows gives, and Wine gives a pixel less. Once the
// field is given a height, the frame around it stays the same whatever it is.
void KeepChoiceHeight(wxChoice& choice, int height)
{
    if (choice.GetSize().y == height)
        return;
    const HWND box = static_cast<HWND>(choice.GetHandle());
    const LRESULT field = SendMessageW(box, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    SendMessageW(box, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    const int frame = choice.GetSize().y - static_cast<int>(field);
    SendMessageW(box, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - frame);
}

void RemoveTextLimit(wxTextCtrl& box)
{
    box.SetMaxLength(0);
}

namespace {

// wxYield ends with the idle processing of the active event loop, which
// deletes the windows whose destruction was asked for; yielding inside a loop
// that skips it keeps them until the program's own loop is idle.
class LoopWithoutIdleTime : public wxGUIEventLoop {
public:
    bool ProcessIdle() override { return false; }
};

}  // namespace

void YieldBetweenFiles()
{
    {
        LoopWithoutIdleTime loop;
        const wxEventLoopActivator active(&loop);
        // Not wxSafeYield: Wine drops a close request, and clicks, that it
        // reads while the windows are disabled, and a safe yield's last look
        // at the queue is made while they are.
        wxYield();
    }

    // The messages go straight to their window procedures; a WM_QUIT taken
    // here ends the loop and is not posted again.
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE)) {
        if (!GetMessageA(&message, NULL, 0, 0))
            break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

int ShowChooser(wxDirDialog& chooser)
{
    return chooser.ShowModal();
}

int ShowChooser(wxFileDialog& chooser)
{
    return chooser.ShowModal();
}

// Windows draws a label only when its window procedure is asked to paint,
// and wxWidgets fits it without measuring much.
void SetProgressLabel(wxStaticText& label, const wxString& text)
{
    label.SetLabel(text);
}

void FitProgressLabels()
{
}

void SetGaugeValue(wxGauge& gauge, int value)
{
    // wxWidgets keeps a value above the range; the progress bar shows it full.
    gauge.SetValue(value);
}

namespace {

struct CloseFileHandle {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, CloseFileHandle>;

bool StartsWith(const std::wstring& text, const wchar_t* start)
{
    return text.compare(0, wcslen(start), start) == 0;
}

// Windows reads NUL, CON, COM1 and the other device names in any folder, on
// many versions with an extension too, as a device, which opening alone can
// act on; the full path of such a name is \\.\NAME. A path in the device
// namespaces, or an object name, can name a device by any name.
bool NamesDevice(const wxString& path, const std::wstring& fullPath)
{
    return StartsWith(fullPath, L"\\\\.\\") || StartsWith(fullPath, L"\\\\?\\")
           || StartsWith(path.ToStdWstring(), L"\\??\\");
}

bool FullPath(const wxString& path, std::wstring& fullPath)
{
    const DWORD size = GetFullPathNameW(path.wc_str(), 0, NULL, NULL);
    if (size == 0)
        return false;
    fullPath.assign(size, L'\0');
    const DWORD length = GetFullPathNameW(path.wc_str(), size, &fullPath[0], NULL);
    if (length == 0 || length >= size)
        return false;
    fullPath.resize(length);
    return true;
}

// Opens a file to be written from its start, as fopen(path, "w") would, but
// a device is refused before the open, and anything opened that is not a
// file on disk before it is emptied. Failures are reported as wxWidgets
// reports a failed open.
FileHandle OpenDiskFileToReplace(const wxString& path)
{
    std::wstring fullPath;
    if (!FullPath(path, fullPath)) {
        wxLogSysError(static_cast<long>(GetLastError()), _("can't open file '%s'"), path);
        return nullptr;
    }
    if (NamesDevice(path, fullPath)) {
        wxLogSysError(ERROR_NOT_SUPPORTED, _("can't open file '%s'"), path);
        return nullptr;
    }
    // Shared as the C runtime shares the files it opens.
    const HANDLE opened = CreateFileW(path.wc_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (opened == INVALID_HANDLE_VALUE) {
        wxLogSysError(static_cast<long>(GetLastError()), _("can't open file '%s'"), path);
        return nullptr;
    }
    FileHandle file(opened);
    const DWORD error = GetFileType(opened) != FILE_TYPE_DISK ? ERROR_NOT_SUPPORTED
                        : !SetEndOfFile(opened)              ? GetLastError()
                                                             : ERROR_SUCCESS;
    if (error != ERROR_SUCCESS) {
        wxLogSysError(static_cast<long>(error), _("can't open file '%s'"), path);
        return nullptr;
    }
    return file;
}

// What the C runtime's text mode writes: each line feed as CR LF.
std::string WithCrLf(const wxCharBuffer& bytes)
{
    std::string written;
    written.reserve(bytes.length());
    for (size_t index = 0; index < bytes.length(); ++index) {
        if (bytes[index] == '\n')
            written += '\r';
        written += bytes[index];
    }
    return written;
}

// A synchronous write to a file on disk writes every byte or fails.
bool WriteAll(HANDLE file, const std::string& bytes)
{
    const DWORD most = 1u << 30;
    for (size_t done = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, most));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, NULL) || written != chunk)
            return false;
        done += written;
    }
    return true;
}

}  // namespace

// wxWidgets would write UTF-8, through an open that takes a device for a
// file. The file holds one byte per character in the code page in which the
// engine is handed the folder and the patterns, without best fit, so a
// character that code page lacks fails the save before the file is touched
// rather than become another one.
bool SaveTextToFile(wxTextCtrl& box, const wxString& path)
{
    wxCharBuffer bytes;
    if (!ToEngineText(box.GetValue(), bytes))
        return false;
    const FileHandle file = OpenDiskFileToReplace(path);
    if (!file)
        return false;
    if (!WriteAll(file.get(), WithCrLf(bytes))) {
        wxLogSysError(static_cast<long>(GetLastError()), _("Write error on file '%s'"), path);
        return false;
    }
    box.DiscardEdits();
    return true;
}
