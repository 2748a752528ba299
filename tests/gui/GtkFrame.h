// For the GTK-only tests: waiting until GTK has drawn what changed, which it
// does in a frame of its own time, not when it is told of the change.
#pragma once

#include <gtk/gtk.h>

// Waits for GTK's next frame of the widget's window, in which it lays out
// what changed.
inline void WaitForNextFrame(GtkWidget* widget)
{
    GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
    bool painted = false;
    void (*markPainted)(gpointer) = [](gpointer done) { *static_cast<bool*>(done) = true; };
    const gulong handler = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(markPainted), &painted);
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_LAYOUT);
    while (!painted)
        gtk_main_iteration_do(TRUE);
    g_signal_handler_disconnect(clock, handler);
}
