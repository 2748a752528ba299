// The dialog as GTK holds it: every control must show its whole text in the
// size the layout gives it (a widget needing more room is drawn clipped),
// and the two choosers must wait, hidden, for the dialog to use them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "TrawlixDlg.h"

namespace {

std::vector<GtkFileChooser*> FileChooserWindows()
{
    std::vector<GtkFileChooser*> choosers;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window; window = window->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(window->data))
            choosers.push_back(GTK_FILE_CHOOSER(window->data));
    g_list_free(windows);
    return choosers;
}

class GtkDialog : public testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<GtkFileChooser*> before = FileChooserWindows();
        dialog = CreateMainDialog();
        // wxGTK keeps its choosers out of wxWidgets' window lists, and they
        // get no owner before they are first shown: they are the chooser
        // windows that came with the dialog.
        for (GtkFileChooser* chooser : FileChooserWindows())
            if (std::find(before.begin(), before.end(), chooser) == before.end())
                choosers.push_back(chooser);
    }

    void TearDown() override
    {
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }

    TrawlixDlg* dialog = nullptr;
    std::vector<GtkFileChooser*> choosers;
};

std::string Title(GtkFileChooser* chooser)
{
    const char* title = gtk_window_get_title(GTK_WINDOW(chooser));
    return title ? title : "";
}

std::vector<std::string> FilterPatterns(GtkFileChooser* chooser)
{
    std::vector<std::string> patterns;
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    for (GSList* filter = filters; filter; filter = filter->next) {
        GVariant* rules = gtk_file_filter_to_gvariant(GTK_FILE_FILTER(filter->data));
        GVariantIter* iterator = NULL;
        g_variant_get(rules, "(&sa(us))", NULL, &iterator);
        const char* pattern = NULL;
        while (g_variant_iter_loop(iterator, "(u&s)", NULL, &pattern))
            patterns.push_back(pattern);
        g_variant_iter_free(iterator);
        g_variant_unref(rules);
    }
    g_slist_free(filters);
    return patterns;
}

TEST_F(GtkDialog, EveryControlFitsItsSize)
{
    for (wxWindow* control : dialog->GetChildren()) {
        if (wxDynamicCast(control, wxStaticBox))
            continue;
        SCOPED_TRACE(control->GetName().utf8_str());
        GtkWidget* widget = static_cast<GtkWidget*>(control->GetHandle());
        // Measure what the widget needs, not the size it was given.
        int requestedWidth, requestedHeight;
        gtk_widget_get_size_request(widget, &requestedWidth, &requestedHeight);
        gtk_widget_set_size_request(widget, -1, -1);
        int minimumWidth, naturalWidth, minimumHeight, naturalHeight;
        gtk_widget_get_preferred_width(widget, &minimumWidth, &naturalWidth);
        gtk_widget_get_preferred_height(widget, &minimumHeight, &naturalHeight);
        gtk_widget_set_size_request(widget, requestedWidth, requestedHeight);

        const wxSize size = control->GetSize();
        EXPECT_LE(naturalHeight, size.y);
        // A text box scrolls its text sideways, so only its height must fit.
        EXPECT_LE(wxDynamicCast(control, wxTextCtrl) ? minimumWidth : naturalWidth, size.x);
    }
}

TEST_F(GtkDialog, ChoosersWaitHiddenOneOfEach)
{
    ASSERT_EQ(choosers.size(), 2u);
    GtkFileChooser* save = choosers[0];
    GtkFileChooser* folder = choosers[1];
    if (gtk_file_chooser_get_action(save) != GTK_FILE_CHOOSER_ACTION_SAVE)
        std::swap(save, folder);

    EXPECT_EQ(gtk_file_chooser_get_action(save), GTK_FILE_CHOOSER_ACTION_SAVE);
    EXPECT_EQ(Title(save), "Choose a file to save all merged files");
    EXPECT_EQ(FilterPatterns(save), std::vector<std::string>{"*.txt"});
    EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(save));
    EXPECT_FALSE(gtk_file_chooser_get_select_multiple(save));
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(save)));

    EXPECT_EQ(gtk_file_chooser_get_action(folder), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
    EXPECT_EQ(Title(folder), "Choose a directory");
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(folder)));
}

}  // namespace
