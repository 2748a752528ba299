// What the dialog needs done differently under each GUI toolkit to look and
// behave alike: one source per toolkit implements these, TickCount.cpp the
// clock.
#pragma once

#include <cstdint>

class wxChoice;
class wxDirDialog;
class wxFileDialog;
class wxGauge;
class wxStaticText;
class wxString;
class wxTextCtrl;
class wxTopLevelWindow;
class wxWindow;

// Lets the small fixed-size controls of the window show their whole text.
// Call before the window's first control is created, so that labels take
// their size from the look they are drawn with.
void ApplyCompactLook(wxWindow& window);

// Makes a hidden top-level window show first where it was placed, also under
// a window manager. Call once it is placed, before it is shown.
void ShowFirstWherePlaced(wxTopLevelWindow& window);

// Makes a choice control, just created with that height, as high on screen.
void KeepChoiceHeight(wxChoice& choice, int height);

// Raises a multi-line text box's limit to the most the toolkit allows.
void RemoveTextLimit(wxTextCtrl& box);

// Milliseconds since a fixed moment, from a clock that never goes back,
// wrapping at 2^32 as the Win32 tick count does. Not part of the dialog's
// library: the program links the system's clock, the GUI tests their own.
std::uint32_t TickCount();

// The two steps by which a scan lets the program live between two files.
// First, what is pending is processed (on GTK while nothing the user does
// reaches the windows); then every pending message, the user's input included, goes
// to its window, so that any handler may run nested in the scan. Neither
// step gives idle time, so no window is deleted while a scan runs.
void YieldBetweenFiles();

// Sets the text of a label that a scan rewrites after every file. The label
// is fitted to its text before anything can see it: before any message is
// processed, and when FitProgressLabels is called, which every scan does as
// it ends. Each label so set must outlive that call.
void SetProgressLabel(wxStaticText& label, const wxString& text);
void FitProgressLabels();

// Shows a chooser modally and gives its result (wxID_OK or wxID_CANCEL).
// Each opens at the last choice confirmed in it; before the first, the folder
// chooser opens in a folder in which a typed path is taken.
int ShowChooser(wxDirDialog& chooser);
int ShowChooser(wxFileDialog& chooser);

// Moves a gauge to a value, which may lie above the gauge's range.
void SetGaugeValue(wxGauge& gauge, int value);

// Writes a text box's text to a file as wxTextCtrl::SaveFile does, creating
// or replacing it, and reports why when it cannot open or write it. On
// Windows the file is in the ANSI code page, and a text holding a character
// that the code page lacks is not saved. Only a regular file is opened, or
// one created where nothing is: what the system takes for a FIFO or a
// device fails at once, unopened, and what was opened is looked at again
// before anything is emptied.
bool SaveTextToFile(wxTextCtrl& box, const wxString& path);
