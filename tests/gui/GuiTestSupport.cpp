// Starts wxWidgets once for the GUI test program, turns its assertions into
// test failures, and makes the main dialog as the program does.
#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "TrawlixDlg.h"

namespace {

// An assertion inside wxWidgets would otherwise open a message box and hang
// the test under a display without a user.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wxWidgets assertion " << condition.utf8_str() << " in " << function.utf8_str() << ": "
        << message.utf8_str();
}

class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static char programName[] = "trawlix_gui_tests";
        static char* argv[] = {programName, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display to start wxWidgets on";
        wxSetAssertHandler(FailOnAssert);
    }

    void TearDown() override { wxEntryCleanup(); }
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

TrawlixDlg* CreateMainDialog()
{
    TrawlixDlg* dialog = new TrawlixDlg(NULL, 1, wxT("Trawlix1"), wxDefaultPosition, wxDefaultSize,
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX |
                                            wxDIALOG_NO_PARENT);
    wxTheApp->SetTopWindow(dialog);
    dialog->Show(true);
    return dialog;
}
