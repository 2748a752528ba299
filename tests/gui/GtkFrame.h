// For the GTK-only tests: waiting until GTK has drawn what changed, which it
// does in a frame of its own time, not when it is told of the change, and
// what a widget draws.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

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

// The widget as it draws itself, as rows of pixels.
inline std::vector<std::vector<std::uint32_t>> Drawn(GtkWidget* widget)
{
    const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    gtk_widget_draw(widget, cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    std::vector<std::vector<std::uint32_t>> rows(height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface));
        rows[y].assign(row, row + width);
    }
    cairo_surface_destroy(surface);
    return rows;
}
