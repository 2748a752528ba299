// The program's main dialog for the benchmarks that scan through it:
// wxWidgets started once, the dialog made and shown as the program shows it.
// Needs a display (run under xvfb-run).
#pragma once

#include <string>

class TrawlixDlg;
class wxWindow;

namespace benchmark {
class State;
}

class ShownDialog {
public:
    ShownDialog();
    ~ShownDialog();
    ShownDialog(const ShownDialog&) = delete;
    ShownDialog& operator=(const ShownDialog&) = delete;

    // False when there was no display to start wxWidgets on.
    bool Started() const { return started_; }

    // A click on the button with that id, as the button hands it to the
    // dialog, inside an event loop as the program's handlers run.
    void Click(int id);

    // The folder put into the folder box and a click on "Scan".
    void Scan(const std::string& folder);

    // The control with that id.
    wxWindow& Control(int id) const;

    int ShownAddresses() const;
    // The last scan's count of files, the gauge's range.
    int CountedFiles() const;

private:
    bool started_ = false;
    TrawlixDlg* dialog_ = nullptr;
};

// The one dialog of a benchmark program, made at first use.
ShownDialog& Dialog();

// Whether the one dialog could be shown; if not, the benchmark is skipped
// with the reason.
bool DialogShown(benchmark::State& state);
