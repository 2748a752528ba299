// The GUI tests' view of a GTK text view's lines and scrolling, which it
// brings up to date at its next frame and scrolls in an animation.
#include "TextBoxProbe.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "GtkFrame.h"

namespace {

struct Scrolled {
    double x, y;
    bool operator==(const Scrolled& other) const { return x == other.x && y == other.y; }
};

Scrolled ScrolledTo(GtkTextView* view)
{
    return {gtk_adjustment_get_value(gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(view))),
            gtk_adjustment_get_value(gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view)))};
}

// The box's text view once GTK has laid it out and ended the scroll it
// animates, which moves the text at every frame until it is there.
GtkTextView* AtRest(wxTextCtrl& box)
{
    GtkTextView* view = GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(box.GetHandle())));
    Scrolled before{}, after = ScrolledTo(view);
    do {
        before = after;
        WaitForNextFrame(GTK_WIDGET(view));
        after = ScrolledTo(view);
    } while (!(before == after));
    return view;
}

}  // namespace

// Moving past a line's end stops at the text's end, where the line after
// a last line break holds nothing.
int ShownLineCount(wxTextCtrl& box)
{
    GtkTextView* view = AtRest(box);
    GtkTextIter line;
    gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(view), &line);
    int shown = 1;
    while (gtk_text_view_forward_display_line(view, &line))
        ++shown;
    return shown;
}

bool ShowsItsStart(wxTextCtrl& box)
{
    GdkRectangle visible;
    gtk_text_view_get_visible_rect(AtRest(box), &visible);
    return visible.x == 0 && visible.y == 0;
}

void ScrollToEnd(wxTextCtrl& box)
{
    GtkScrollable* view = GTK_SCROLLABLE(gtk_bin_get_child(GTK_BIN(box.GetHandle())));
    for (GtkAdjustment* scroll : {gtk_scrollable_get_hadjustment(view), gtk_scrollable_get_vadjustment(view)})
        gtk_adjustment_set_value(scroll, gtk_adjustment_get_upper(scroll) - gtk_adjustment_get_page_size(scroll));
}

// Drawn in an image of its own, the text view's pixels do not depend on what
// covers it on the screen; what it leaves unpainted stays clear.
int TextPixelCount(wxTextCtrl& box)
{
    const wxColour background = box.GetBackgroundColour();
    const std::uint32_t plain = 0xff000000u | background.Red() << 16 | background.Green() << 8 | background.Blue();
    int count = 0;
    for (const std::vector<std::uint32_t>& row : Drawn(GTK_WIDGET(AtRest(box))))
        count += static_cast<int>(std::count_if(row.begin(), row.end(), [plain](std::uint32_t pixel) {
            return pixel >> 24 != 0 && pixel != plain;
        }));
    return count;
}
