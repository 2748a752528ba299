// Drives the main dialog through its event table for the GUI tests.
#include "MainDialogTest.h"

#include <stdexcept>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include "../TestFiles.h"
#include "EmailExtractor.h"
#include "GuiTestSupport.h"
#include "ToolkitProbe.h"
#include "TrawlixDlg.h"

// Every test gets its own dialog, built, made the top window and shown as the program does it, so
// no state carries over from an earlier test.
void MainDialogTest::SetUp()
{
    dialog = CreateMainDialog();
}

void MainDialogTest::TearDown()
{
    // A test that has seen the dialog deleted leaves it null.
    if (dialog)
        dialog->Destroy();
    // Destroy only queues a top-level window for deletion at idle time; processing idle here
    // deletes it before the next test makes its own dialog.
    wxTheApp->ProcessIdle();
}

void MainDialogTest::Click(int id)
{
    wxWindow& button = Control(id);
    // The event carries the button's id, which is what the dialog's event table matches on.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(&button);
    // From the button on, as a real click travels up to the dialog.
    button.HandleWindowEvent(click);
}

void MainDialogTest::Scan(const std::string& folder)
{
    // The folder box is filled before the click because the scan reads it when the click is
    // handled.
    Text(id::kFolderBox).SetValue(wxString::FromUTF8(folder));
    Click(id::kScan);
}

wxWindow& MainDialogTest::Control(int id) const
{
    wxWindow* control = dialog->FindWindow(id);
    // Throwing rather than returning null lets gtest report the missing id as a failure instead of
    // crashing.
    if (!control)
        throw std::runtime_error("no control with id " + std::to_string(id));
    return *control;
}

wxTextCtrl& MainDialogTest::Text(int id) const
{
    // A reference dynamic_cast throws std::bad_cast when the control with that id is of another
    // kind.
    return dynamic_cast<wxTextCtrl&>(Control(id));
}

wxChoice& MainDialogTest::Choice(int id) const
{
    return dynamic_cast<wxChoice&>(Control(id));
}

wxGauge& MainDialogTest::Gauge() const
{
    return dynamic_cast<wxGauge&>(Control(id::kGauge));
}

std::string MainDialogTest::TextOf(int id) const
{
    wxWindow& control = Control(id);
    // wxDynamicCast gives null for anything but a text box, so every other control falls back to
    // its label.
    if (wxTextCtrl* box = wxDynamicCast(&control, wxTextCtrl))
        return std::string(box->GetValue().utf8_str());
    return std::string(control.GetLabel().utf8_str());
}

namespace {

int Collect(const char* path, void* user)
{
    static_cast<std::vector<std::string>*>(user)->push_back(path);
    // Each path the walk hands over is appended, so the vector keeps the walk's order.
    return 1;
}

}  // namespace

std::vector<std::string> WalkOrder(const std::string& folder, bool recursive, const std::string& patterns)
{
    std::vector<std::string> files;
    CEmailExtractor walker;
    walker.ParseFolder(folder.c_str(), recursive, patterns.c_str(), Collect, &files);
    return files;
}

std::string Joined(const std::vector<std::string>& addresses, const std::string& separator)
{
    std::string text;
    // The separator follows every address, the last one too: {"a", "b"} with "\n" gives "a\nb\n",
    // and no addresses give an empty string.
    for (const std::string& address : addresses)
        text += address + separator;
    return text;
}

std::string SaveFolder()
{
    // Being static, the folder is made on the first call and kept until the program ends, so every
    // call returns the same path.
    static const TempDir folder;
    return folder.path().string();
}

int SaveChooserAnswer::OnInvoked(wxFileDialog* chooser) const
{
    // The check below fails the test when the chooser does not report the path that was set, and
    // the answer returned becomes the chooser's result, wxID_OK unless a test asks for cancel.
    ChooseFile(*chooser, path_);
    EXPECT_EQ(std::string(chooser->GetPath().utf8_str()), path_);
    return answer_;
}
