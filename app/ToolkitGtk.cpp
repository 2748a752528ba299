// The GTK 3 toolkit: its default theme pads entries, buttons, choices and
// check boxes for sizes well above the dialog's fixed ones and clips their
// text, so a compact font and a style sheet scoped to the window make them fit.
// A scan's yields are selective here, as disabling windows loses input, the
// choosers are pointed back at their last choice before each use, and the
// address box is saved only into a regular file.
#include "Toolkit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/clntdata.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace {

// Metrics close to the Windows dialog font the layout was made with; the
// first family that is installed is used.
const char kCompactFont[] = "Liberation Sans,Arimo,Arial,DejaVu Sans Condensed,sans-serif 8";

const char kStyleClass[] = "trawlix-compact";

// Every rule is scoped to windows carrying the style class, so the choosers
// and message boxes keep the theme's own spacing. Group boxes are
// created after the controls they frame and lie above them, so they must
// not paint their inside. A gauge's colour is its trough's, as under Windows,
// not that of the bar that fills it.
const char kStyleSheet[] =
    ".trawlix-compact entry { min-height: 0; padding: 0 3px; }"
    ".trawlix-compact button { min-height: 0; min-width: 0; padding: 0 4px; }"
    ".trawlix-compact combobox button { padding: 0 2px 0 4px; }"
    ".trawlix-compact combobox arrow { min-width: 12px; min-height: 12px; }"
    ".trawlix-compact checkbutton { min-height: 0; padding: 0; }"
    ".trawlix-compact checkbutton check { min-width: 12px; min-height: 12px; margin: 0 4px 0 0; }"
    ".trawlix-compact progressbar trough, .trawlix-compact progressbar progress { min-height: 18px; }"
    ".trawlix-compact progressbar progress { background: @theme_selected_bg_color; }"
    ".trawlix-compact frame, .trawlix-compact frame > border { background: none; }";

void InstallOnce()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    // The font is the toolkit's default for all the program's windows rather
    // than a rule of the style sheet: GTK restyles a hidden window's new
    // widgets only when it is shown, so labels would be measured in the old
    // font and keep that size.
    g_object_set(gtk_settings_get_default(), "gtk-font-name", kCompactFont, NULL);

    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kStyleSheet, -1, NULL);
    // Above the priority at which wxWidgets colours a control, so that a
    // group box's own white background stays unpainted.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    g_object_unref(provider);
}

}  // namespace

void ApplyCompactLook(wxWindow& window)
{
    InstallOnce();
    GtkWidget* widget = static_cast<GtkWidget*>(window.GetHandle());
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), kStyleClass);
}

namespace {

// Under a window manager that tells the size of its frames, wxGTK shows a
// top-level window the first time in two steps: it realizes the window, asks
// for the frame's size and shows it once the answer has come. The window is
// realized at the screen's origin, and GTK maps it there without moving it
// to the place it was given; a window manager then frames it where it was
// mapped, at the top left corner. So it is moved there as soon as it exists.
void MoveToGivenPlace(GtkWidget* widget, gpointer)
{
    int x, y;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    gdk_window_move(gtk_widget_get_window(widget), x, y);
}

}  // namespace

void ShowFirstWherePlaced(wxTopLevelWindow& window)
{
    g_signal_connect(window.GetHandle(), "realize", G_CALLBACK(MoveToGivenPlace), NULL);
}

void KeepChoiceHeight(wxChoice&, int)
{
    // wxGTK asks GTK for the size the choice was created with.
}

void RemoveTextLimit(wxTextCtrl&)
{
    // A multi-line GTK text view has no limit, and wxGTK asserts when asked
    // to set one on it.
}

namespace {

// The labels whose text was set since they were last fitted; a scan sets
// only a few.
std::vector<wxStaticText*> g_unfittedLabels;

}  // namespace

// wxWidgets would fit the label at once, measuring its text with Pango for
// every file, although GTK draws nothing before the next yield that finds
// something pending, and most yields find nothing.
void SetProgressLabel(wxStaticText& label, const wxString& text)
{
    if (std::find(g_unfittedLabels.begin(), g_unfittedLabels.end(), &label) == g_unfittedLabels.end())
        g_unfittedLabels.push_back(&label);
    label.ToggleWindowStyle(wxST_NO_AUTORESIZE);
    label.SetLabel(text);
    label.ToggleWindowStyle(wxST_NO_AUTORESIZE);
}

// What wxWidgets does for a label that resizes to fit its text.
void FitProgressLabels()
{
    for (wxStaticText* label : g_unfittedLabels) {
        label->InvalidateBestSize();
        label->SetSize(label->GetBestSize());
    }
    g_unfittedLabels.clear();
}

// wxSafeYield would disable every window, and GTK drops the clicks and close
// requests that reach a disabled window; re-enabling some twenty controls
// also costs GTK milliseconds per file. Holding input and UI events back
// keeps them for the second step instead, which is what disabling is for.
// Each step is a yield for some categories, which only processes what GTK
// has pending, so both are left out when the loop's own test finds nothing;
// that test does not count the idle source of wxWidgets, which waits
// throughout a scan. The second step is never a yield for all categories:
// that one ends in idle processing, which deletes the windows whose
// destruction was asked for.
void YieldBetweenFiles()
{
    // Handlers run without an event loop only when a test drives them.
    wxEventLoopGuarantor guarantor;
    wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
    if (loop->Pending()) {
        FitProgressLabels();
        loop->YieldFor(wxEVT_CATEGORY_ALL & ~(wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_UI));
        if (loop->Pending())
            loop->YieldFor(wxEVT_CATEGORY_NATIVE_EVENTS);
    }
    if (wxTheApp->HasPendingEvents()) {
        FitProgressLabels();
        wxTheApp->ProcessPendingEvents();
    }
}

// GTK's chooser forgets its folder whenever it is hidden and, shown again,
// goes to its start-up place ("Recent" for folders, the working folder for
// saving) unless a folder was set while it was hidden; wxGTK sets one only
// when it creates the chooser. In "Recent" a path typed into the location
// field is not taken, so the folder chooser starts in the home folder, as a
// file manager does, also when its last folder is gone.
int ShowChooser(wxDirDialog& chooser)
{
    // wxGTK updates the path only when a folder is confirmed.
    const wxString last = chooser.GetPath();
    chooser.SetPath(wxDirExists(last) ? last : wxGetHomeDir());
    return chooser.ShowModal();
}

// wxGTK reads a save chooser's path from the GTK chooser, which keeps what a
// cancelled use left in it, a typed path included, so the confirmed path is
// kept with the chooser. Until there is one, each use starts where wxGTK
// started the first: in the working folder, with no name.
int ShowChooser(wxFileDialog& chooser)
{
    if (const auto* last = static_cast<const wxStringClientData*>(chooser.GetClientObject())) {
        chooser.SetPath(last->GetData());
    } else {
        chooser.SetDirectory(wxGetCwd());
        chooser.SetFilename(wxString());
    }
    const int answer = chooser.ShowModal();
    if (answer == wxID_OK)
        chooser.SetClientObject(new wxStringClientData(chooser.GetPath()));
    return answer;
}

void SetGaugeValue(wxGauge& gauge, int value)
{
    // wxGTK refuses a value outside the range with an assertion. A value
    // above it shows as the full bar, as under Windows.
    gauge.SetValue(std::clamp(value, 0, gauge.GetRange()));
}

namespace {

// wxWidgets saves through fopen(path, "w"), which blocks on a FIFO until a
// reader comes, releases a reader that waits for a writer, and opens a
// device, which may act on it. So the type is looked at before the open, and
// again on what was opened, in case the path changed in between: that open
// does not block and does not truncate, and only a regular file is emptied.
// Failures are reported as wxWidgets reports a failed open.
int OpenRegularFileToReplace(const wxString& path)
{
    const wxCharBuffer name = path.fn_str();
    struct stat found;
    if (stat(name, &found) == 0 && !S_ISREG(found.st_mode)) {
        wxLogSysError(S_ISDIR(found.st_mode) ? EISDIR : ENOTSUP, _("can't open file '%s'"), path);
        return -1;
    }
    const int fd = open(name, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        wxLogSysError(_("can't open file '%s'"), path);
        return -1;
    }
    struct stat opened;
    const int error = fstat(fd, &opened) != 0   ? errno
                      : !S_ISREG(opened.st_mode) ? ENOTSUP
                      : ftruncate(fd, 0) != 0    ? errno
                                                 : 0;
    if (error) {
        close(fd);
        wxLogSysError(error, _("can't open file '%s'"), path);
        return -1;
    }
    return fd;
}

}  // namespace

// What wxTextCtrl::SaveFile writes, over a descriptor opened safely.
bool SaveTextToFile(wxTextCtrl& box, const wxString& path)
{
    const int fd = OpenRegularFileToReplace(path);
    if (fd < 0)
        return false;
    FILE* stream = fdopen(fd, "w");
    if (!stream) {
        wxLogSysError(_("can't open file '%s'"), path);
        close(fd);
        return false;
    }
    wxFFile file;
    file.Attach(stream, path);
    if (!file.Write(box.GetValue()) || !file.Close())
        return false;
    box.DiscardEdits();
    return true;
}
