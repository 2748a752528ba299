// What the GUI tests read and set of the toolkit's own state, past
// wxWidgets: the clipboard, the texts a label is given, how a label and the
// gauge are drawn. One source per toolkit implements it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class wxFileDialog;
class wxGauge;
class wxWindow;

// The text with each line feed as the toolkit ends a line in a saved file
// and on the clipboard: CR LF on Windows, LF on GTK.
std::string WithLineBreaks(const std::string& text);

// The clipboard's plain text as UTF-8, "" when it holds none.
std::string ClipboardText();
// Puts plain text on the clipboard, as another program would.
void SetClipboardText(const std::string& text);

// Makes a save chooser that a test answers in place of the user report the
// path as the file chosen.
void ChooseFile(wxFileDialog& chooser, const std::string& path);

// Calls back, in order, with every text the toolkit is given for a label
// while this lives.
class LabelTextWatch {
public:
    LabelTextWatch(wxWindow& label, std::function<void(const std::string&)> changed);
    ~LabelTextWatch();
    LabelTextWatch(const LabelTextWatch&) = delete;
    LabelTextWatch& operator=(const LabelTextWatch&) = delete;

private:
    struct Native;
    std::function<void(const std::string&)> changed_;
    std::unique_ptr<Native> native_;
};

// Whether the label's size, as wxWidgets gave it, is the one the toolkit
// needs to show its whole text.
testing::AssertionResult SizedForItsText(wxWindow& label);

// Whether the toolkit draws the label's whole text once it has laid out the
// window, which GTK does at its next frame.
testing::AssertionResult DrawnWithItsWholeText(wxWindow& label);

// How much of the gauge's bar is drawn filled, from 0 to 1.
double ShownFill(wxGauge& gauge);
