// What the dialog needs done differently under each GUI toolkit to look and
// behave alike: one source per toolkit implements these.
#pragma once

class wxTextCtrl;
class wxWindow;

// Lets the small fixed-size controls of the window show their whole text.
// Call before the window's first control is created, so that labels take
// their size from the look they are drawn with.
void ApplyCompactLook(wxWindow& window);

// Raises a multi-line text box's limit to the most the toolkit allows.
void RemoveTextLimit(wxTextCtrl& box);
