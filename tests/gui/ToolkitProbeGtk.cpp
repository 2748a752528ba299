// The GUI tests' view of GTK: its clipboard, the "label" property of a
// label, a widget's preferred and allocated sizes, a progress bar's fraction.
#include "ToolkitProbe.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/window.h>

#include "GtkFrame.h"

std::string WithLineBreaks(const std::string& text)
{
    return text;
}

std::string ClipboardText()
{
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    const std::string copied = text ? text : "";
    g_free(text);
    return copied;
}

void SetClipboardText(const std::string& text)
{
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), -1);
}

// wxGTK reads the path from the GTK chooser, which is never shown here.
void ChooseFile(wxFileDialog& chooser, const std::string& path)
{
    GtkFileChooser* native = GTK_FILE_CHOOSER(chooser.GetHandle());
    gchar* folder = g_path_get_dirname(path.c_str());
    gchar* name = g_path_get_basename(path.c_str());
    gtk_file_chooser_set_current_folder(native, folder);
    gtk_file_chooser_set_current_name(native, name);
    g_free(folder);
    g_free(name);
    // The chooser takes in a new folder in its own time, as when shown.
    while (chooser.GetPath() != wxString::FromUTF8(path))
        gtk_main_iteration_do(TRUE);
}

struct LabelTextWatch::Native {
    static void Changed(GObject* label, GParamSpec*, LabelTextWatch* watch)
    {
        watch->changed_(gtk_label_get_label(GTK_LABEL(label)));
    }

    GObject* label;
    gulong handler;
};

LabelTextWatch::LabelTextWatch(wxWindow& label, std::function<void(const std::string&)> changed)
    : changed_(std::move(changed)), native_(new Native{G_OBJECT(label.GetHandle()), 0})
{
    native_->handler = g_signal_connect(native_->label, "notify::label", G_CALLBACK(&Native::Changed), this);
}

LabelTextWatch::~LabelTextWatch()
{
    g_signal_handler_disconnect(native_->label, native_->handler);
}

namespace {

// The size GTK needs to show a label's whole text.
wxSize NeededSize(wxWindow& label)
{
    GtkRequisition natural;
    gtk_widget_get_preferred_size(GTK_WIDGET(label.GetHandle()), nullptr, &natural);
    return {natural.width, natural.height};
}

testing::AssertionResult Holds(const wxSize& size, const wxSize& needed)
{
    if (size.x >= needed.x && size.y >= needed.y)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "drawn in " << size.x << "x" << size.y << ", needs " << needed.x << "x"
                                       << needed.y;
}

}  // namespace

// wxGTK asks GTK for the label's natural size and sets exactly that.
testing::AssertionResult SizedForItsText(wxWindow& label)
{
    const wxSize size = label.GetSize(), needed = NeededSize(label);
    if (size == needed)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "sized " << size.x << "x" << size.y << ", GTK's natural size "
                                       << needed.x << "x" << needed.y;
}

testing::AssertionResult DrawnWithItsWholeText(wxWindow& label)
{
    GtkWidget* const shown = GTK_WIDGET(label.GetHandle());
    WaitForNextFrame(shown);
    return Holds({gtk_widget_get_allocated_width(shown), gtk_widget_get_allocated_height(shown)}, NeededSize(label));
}

double ShownFill(wxGauge& gauge)
{
    return gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(gauge.GetHandle()));
}
