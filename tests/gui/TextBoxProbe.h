// What the GUI tests read of how the toolkit shows a multi-line text box's
// text, once it has laid the text out. One source per toolkit implements it.
#pragma once

class wxTextCtrl;

// The number of lines on which the box shows some of its text: a line that
// the box wraps counts once for each of its parts.
int ShownLineCount(wxTextCtrl& box);

// Whether the box shows its text's first character in its top left corner,
// scrolled neither down nor sideways.
bool ShowsItsStart(wxTextCtrl& box);

// The number of pixels of the box's visible text area that its drawing
// leaves in another colour than its background: zero when it draws no text.
int TextPixelCount(wxTextCtrl& box);

// Scrolls the box as far right and down as its scroll bars go, as the user
// may have.
void ScrollToEnd(wxTextCtrl& box);
