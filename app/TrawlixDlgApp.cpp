// Entry of the program: wxWidgets creates the application object, which
// shows the main dialog; the program ends when the dialog has been deleted.
#include "TrawlixDlgApp.h"

#include "TrawlixDlg.h"

IMPLEMENT_APP(TrawlixDlgApp)

bool TrawlixDlgApp::OnInit()
{
    // The base OnInit is left out on purpose: it would parse the command
    // line, and the program ignores its arguments.
    TrawlixDlg* dialog = new TrawlixDlg(NULL, 1, wxT("Trawlix1"), wxDefaultPosition, wxDefaultSize,
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX |
                                            wxDIALOG_NO_PARENT);
    SetTopWindow(dialog);
    dialog->Show(true);
    return true;
}

int TrawlixDlgApp::OnExit()
{
    return 0;
}
