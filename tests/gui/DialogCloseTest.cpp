// Closing the main dialog: the request is granted at once, but the dialog
// stays until the event loop is idle and is then deleted exactly once.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/weakref.h>

#include "GuiTestSupport.h"
#include "TrawlixDlg.h"

namespace {

TEST(MainDialogClose, StaysUntilIdleThenIsDeletedOnce)
{
    for (int requests : {1, 2}) {
        SCOPED_TRACE(testing::Message() << requests << " close request(s)");
        TrawlixDlg* dialog = CreateMainDialog();
        wxWindow* const window = dialog;
        wxWeakRef<wxWindow> alive(window);
        int deletions = 0;
        dialog->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
            deletions += event.GetEventObject() == window;
            event.Skip();
        });

        // The first request may be vetoed, the second may not; neither is.
        for (int request = 0; request < requests; ++request)
            EXPECT_TRUE(dialog->Close(request > 0));

        EXPECT_TRUE(alive);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(dialog));
        EXPECT_EQ(deletions, 0);

        wxTheApp->ProcessIdle();
        EXPECT_FALSE(alive);
        EXPECT_EQ(deletions, 1);
    }
}

}  // namespace
