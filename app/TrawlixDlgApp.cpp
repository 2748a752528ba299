// Entry of the program: wxWidgets creates the application object, which
// shows the main dialog; the program ends when the dialog has been deleted.
// Every argument is ignored.
#include "TrawlixDlgApp.h"

#include "TrawlixDlg.h"

#ifdef __WXGTK__
wxIMPLEMENT_WX_THEME_SUPPORT
wxIMPLEMENT_APP_NO_MAIN(TrawlixDlgApp);

// What the main of wxIMPLEMENT_APP does, but GTK acts on options of its own
// (--display, --gtk-module, --class, ...) while it starts, before wxWidgets
// could ignore them, so the toolkit is handed the program's name alone.
int main(int argc, char** argv)
{
    // A release build neither stops the user at a failed assertion nor logs
    // debug messages.
    wxDISABLE_DEBUG_SUPPORT();
    // argv[0] is null when argc is 0.
    char* nameOnly[] = {argv[0], NULL};
    int count = argc > 0 ? 1 : 0;
    return wxEntry(count, nameOnly);
}
#else
IMPLEMENT_APP(TrawlixDlgApp)
#endif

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
