// The Windows toolkit: native controls show these sizes legibly as they
// are, an edit control's text limit is raised by asking for none, the
// choosers open at their last path by themselves, and a scan drains the
// thread's message queue itself.
#include "Toolkit.h"

#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/msw/wrapwin.h>

void ApplyCompactLook(wxWindow&)
{
}

void ShowFirstWherePlaced(wxTopLevelWindow&)
{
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
        wxSafeYield(NULL, false);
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

// An edit control wraps a long line without adding anything to it.
void ShowLinesUnbroken(wxTextCtrl&)
{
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

// Windows opens no FIFO or device by a file's path, and the C runtime's text
// mode ends each line with CR LF.
bool SaveTextToFile(wxTextCtrl& box, const wxString& path)
{
    return box.SaveFile(path, wxTEXT_TYPE_ANY);
}
