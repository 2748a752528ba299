// The application object: opens the main dialog at start-up and lets
// wxWidgets end the program when the dialog is gone.
#pragma once

#include <wx/app.h>

class TrawlixDlgApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};
