// The Windows toolkit: native controls show these sizes legibly as they
// are, an edit control's text limit is raised by asking for none, the
// choosers open at their last path by themselves, and a scan drains the
// thread's message queue itself.
#include "Toolkit.h"

#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/msw/wrapwin.h>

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

// Windows opens no FIFO or device by a file's path. wxWidgets would write
// UTF-8; the file holds one byte per character in the ANSI code page,
// without best fit, so a character that code page lacks fails the save
// before the file is touched rather than become another one. wxFFile opens
// in the C runtime's text mode, which ends each line with CR LF.
bool SaveTextToFile(wxTextCtrl& box, const wxString& path)
{
    const wxString text = box.GetValue();
    const wxCharBuffer bytes = text.mb_str(wxCSConv(wxFONTENCODING_SYSTEM));
    if (!text.empty() && bytes.length() == 0)
        return false;
    wxFFile file(path, wxT("w"));
    if (!file.IsOpened() || file.Write(bytes.data(), bytes.length()) != bytes.length() || !file.Close())
        return false;
    box.DiscardEdits();
    return true;
}
