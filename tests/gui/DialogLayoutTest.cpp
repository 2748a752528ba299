// The main dialog as it first shows: its title, size, icon and choosers,
// and every control with its identity, text, geometry, style and colours.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "TrawlixDlg.h"

namespace {

// Selects which colour check ExpectColours applies: Default means neither colour was set on the
// control, BlueOnWhite means blue text on white, and ButtonFace means only the background was set,
// to the system button face.
enum class Colours { Default, BlueOnWhite, ButtonFace };

// One expected control. It is matched to a dialog child by name and id together, and its kind is
// compared by class name, so a subclass of the listed class fails the row.
struct ControlRow {
    const char* name;
    int id;
    const wxClassInfo* kind;
    const char* text;                // label or value; unused for choices and the gauge
    std::vector<std::string> items;  // of a choice
    int value;                       // a choice's selection, the tick, the gauge's position
    wxPoint position;
    wxSize size;                     // wxDefaultSize: the label's own size
    // Compared whole with GetWindowStyleFlag, so any flag beyond those listed here fails the row.
    long style;
    const char* toolTip;
    Colours colours;
};

// A style of 0 means the control must carry no style flags at all.
const long kNoStyle = 0;
const char kNoTip[] = "";

// In creation order, which is also the Tab order and the group boxes'
// stacking. wxWidgets records a check box made with style 0 as two-state.
const std::vector<ControlRow> kControls = {
    {"WxChoice2", 1081, wxCLASSINFO(wxChoice), "", {"new line", "tab", "the following character(s):"}, 0,
     {84, 244}, {151, 21}, kNoStyle, kNoTip, Colours::Default},
    {"WxChoice1", 1080, wxCLASSINFO(wxChoice), "",
     {"none", "containing", "not containing", "matching (*,?)", "not matching"}, 0, {84, 205}, {99, 21},
     kNoStyle, kNoTip, Colours::Default},
    {"WxEdit3", 1071, wxCLASSINFO(wxTextCtrl), "", {}, 0, {187, 206}, {129, 19}, kNoStyle, kNoTip,
     Colours::Default},
    {"WxStaticText6", 1067, wxCLASSINFO(wxStaticText), "Emails filter:", {}, 0, {21, 209}, wxDefaultSize,
     kNoStyle, kNoTip, Colours::BlueOnWhite},
    {"WxStaticText7", 1055, wxCLASSINFO(wxStaticText), "Emails:", {}, 0, {22, 394}, wxDefaultSize, kNoStyle,
     kNoTip, Colours::BlueOnWhite},
    {"WxButton5", 1054, wxCLASSINFO(wxButton), "Update", {}, 0, {332, 289}, {86, 25}, kNoStyle, kNoTip,
     Colours::BlueOnWhite},
    {"WxEdit4", 1051, wxCLASSINFO(wxTextCtrl), "*.*", {}, 0, {82, 68}, {234, 19}, kNoStyle,
     "If more then one use \";\" or space as separator", Colours::Default},
    {"WxButton2", 1050, wxCLASSINFO(wxButton), "Save As File ...", {}, 0, {332, 327}, {86, 25}, kNoStyle,
     kNoTip, Colours::BlueOnWhite},
    {"WxCheckBox1", 1049, wxCLASSINFO(wxCheckBox), "Recursive", {}, 1, {332, 70}, {88, 17}, wxCHK_2STATE,
     "Include subfolders", Colours::BlueOnWhite},
    {"WxStaticText5", 1045, wxCLASSINFO(wxStaticText), "File filters:", {}, 0, {22, 70}, wxDefaultSize,
     kNoStyle, kNoTip, Colours::BlueOnWhite},
    {"WxButton4", 1043, wxCLASSINFO(wxButton), "To clipboard", {}, 0, {332, 363}, {86, 25}, kNoStyle, kNoTip,
     Colours::BlueOnWhite},
    {"WxMemo2", 1042, wxCLASSINFO(wxTextCtrl), "", {}, 0, {22, 291}, {295, 100},
     wxTE_MULTILINE | wxTE_DONTWRAP | wxTE_NOHIDESEL, kNoTip, Colours::BlueOnWhite},
    {"WxStaticText4", 1034, wxCLASSINFO(wxStaticText), "Delimited by", {}, 0, {21, 248}, wxDefaultSize,
     kNoStyle, kNoTip, Colours::BlueOnWhite},
    {"WxStaticText3", 1040, wxCLASSINFO(wxStaticText), "", {}, 0, {340, 136}, wxDefaultSize, kNoStyle, kNoTip,
     Colours::BlueOnWhite},
    {"WxStaticText2", 1039, wxCLASSINFO(wxStaticText), "Emails found:", {}, 0, {143, 136}, wxDefaultSize,
     kNoStyle, kNoTip, Colours::BlueOnWhite},
    {"WxStaticText1", 1038, wxCLASSINFO(wxStaticText), "Files scanned: ", {}, 0, {23, 136}, wxDefaultSize,
     kNoStyle, kNoTip, Colours::BlueOnWhite},
    {"WxEdit2", 1033, wxCLASSINFO(wxTextCtrl), ";", {}, 0, {238, 245}, {77, 19}, kNoStyle, kNoTip,
     Colours::Default},
    {"groupBox", 1041, wxCLASSINFO(wxStaticBox), " 2. View/Save Email Addresses ", {}, 0, {8, 175}, {426, 241},
     kNoStyle, kNoTip, Colours::BlueOnWhite},
    {"WxGauge1", 1037, wxCLASSINFO(wxGauge), "", {}, 0, {24, 103}, {293, 22}, wxGA_HORIZONTAL, kNoTip,
     Colours::ButtonFace},
    {"WxButton3", 1036, wxCLASSINFO(wxButton), "Scan", {}, 0, {332, 100}, {86, 25}, kNoStyle, kNoTip,
     Colours::BlueOnWhite},
    {"WxButton1", 1026, wxCLASSINFO(wxButton), "Select Folder ...", {}, 0, {332, 30}, {88, 25}, kNoStyle,
     kNoTip, Colours::BlueOnWhite},
    {"WxEdit1", 1025, wxCLASSINFO(wxTextCtrl), "", {}, 0, {24, 33}, {293, 19}, wxTE_READONLY, kNoTip,
     Colours::Default},
    {"groupBox", 1023, wxCLASSINFO(wxStaticBox), " 1. Choose Folder to Scan for Email Addresses ", {}, 0,
     {9, 9}, {425, 155}, kNoStyle, kNoTip, Colours::BlueOnWhite},
};

// Converts through UTF-8 so that gtest can compare the result with the table's narrow literals and
// print both sides on failure.
std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Chooses the check by the control's runtime class. Choices, text boxes and gauges are tried
// first; buttons, static texts, group boxes and check boxes fall through to the label comparison,
// and a check box also compares its tick against row.value, where 1 means ticked.
void ExpectContent(wxWindow& control, const ControlRow& row)
{
    if (wxChoice* choice = wxDynamicCast(&control, wxChoice)) {
        std::vector<std::string> items;
        for (const wxString& item : choice->GetStrings())
            items.push_back(Utf8(item));
        EXPECT_EQ(items, row.items);
        EXPECT_EQ(choice->GetSelection(), row.value);
    } else if (wxTextCtrl* box = wxDynamicCast(&control, wxTextCtrl)) {
        EXPECT_EQ(Utf8(box->GetValue()), row.text);
        // A box must be editable exactly when the row lacks wxTE_READONLY, so WxEdit1 must refuse
        // input and the other boxes must accept it.
        EXPECT_EQ(box->IsEditable(), !(row.style & wxTE_READONLY));
        EXPECT_EQ(box->IsMultiLine(), (row.style & wxTE_MULTILINE) != 0);
    } else if (wxGauge* gauge = wxDynamicCast(&control, wxGauge)) {
        // The range is fixed at 100 for every gauge rather than taken from the table.
        EXPECT_EQ(gauge->GetRange(), 100);
        EXPECT_EQ(gauge->GetValue(), row.value);
    } else {
        EXPECT_EQ(Utf8(control.GetLabel()), row.text);
        if (wxCheckBox* check = wxDynamicCast(&control, wxCheckBox)) {
            EXPECT_EQ(check->GetValue(), row.value != 0);
        }
    }
}

// Default and ButtonFace check the Use* flags, which show whether a colour was set on the control
// itself. BlueOnWhite checks the colours the control reports.
void ExpectColours(wxWindow& control, Colours colours)
{
    switch (colours) {
    case Colours::Default:
        EXPECT_FALSE(control.UseForegroundColour());
        EXPECT_FALSE(control.UseBackgroundColour());
        break;
    case Colours::BlueOnWhite:
        EXPECT_EQ(control.GetForegroundColour(), wxColour(0, 0, 255));
        EXPECT_EQ(control.GetBackgroundColour(), wxColour(255, 255, 255));
        break;
    case Colours::ButtonFace:
        EXPECT_FALSE(control.UseForegroundColour());
        EXPECT_EQ(control.GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        break;
    }
}

// Each test gets a freshly created dialog. TearDown destroys it and then runs idle processing,
// because a destroyed top-level window is only deleted when the loop is idle; without that step,
// the next test's dialog would exist alongside it.
class MainDialogLayout : public testing::Test {
protected:
    void SetUp() override { dialog = CreateMainDialog(); }

    void TearDown() override
    {
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Keeps the children in the order of the dialog's child list and skips top-level children, so
    // only the controls placed inside the dialog remain.
    std::vector<wxWindow*> Controls() const
    {
        std::vector<wxWindow*> controls;
        for (wxWindow* child : dialog->GetChildren())
            if (!child->IsTopLevel())
                controls.push_back(child);
        return controls;
    }

    // Both group boxes share a name, so the id tells them apart.
    wxWindow* FindControl(const char* name, int id) const
    {
        // A linear search that returns nullptr when no child has both the name and the id, which
        // EveryControlAsSpecified asserts against before using the result.
        for (wxWindow* control : Controls())
            if (control->GetName() == wxString::FromUTF8(name) && control->GetId() == id)
                return control;
        return nullptr;
    }

    TrawlixDlg* dialog = nullptr;
};

// Joins name and id into a single string such as "WxChoice2#1081", so a missing, extra or
// misplaced control shows up as a difference between the two printed sequences.
TEST_F(MainDialogLayout, ControlsInCreationOrder)
{
    std::vector<std::string> expected, actual;
    for (const ControlRow& row : kControls)
        expected.push_back(row.name + std::string("#") + std::to_string(row.id));
    for (wxWindow* control : Controls())
        actual.push_back(Utf8(control->GetName()) + "#" + std::to_string(control->GetId()));
    EXPECT_EQ(actual, expected);
}

TEST_F(MainDialogLayout, EveryControlAsSpecified)
{
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name + std::string(" ") + std::to_string(row.id));
        wxWindow* control = FindControl(row.name, row.id);
        ASSERT_NE(control, nullptr);
        // Compares exact class names instead of using wxDynamicCast, so a control of a derived
        // class does not pass.
        EXPECT_STREQ(control->GetClassInfo()->GetClassName(), row.kind->GetClassName());
        EXPECT_EQ(control->GetParent(), dialog);
        ExpectContent(*control, row);
        EXPECT_EQ(control->GetPosition(), row.position);
        // Rows with wxDefaultSize, which are the static texts, must be sized to their own best
        // size, that is, fitted to their label.
        wxSize size = row.size == wxDefaultSize ? control->GetBestSize() : row.size;
        EXPECT_EQ(control->GetSize(), size);
        EXPECT_EQ(control->GetWindowStyleFlag(), row.style);
        EXPECT_EQ(Utf8(control->GetToolTipText()), row.toolTip);
        ExpectColours(*control, row.colours);
        EXPECT_TRUE(control->IsShown());
        EXPECT_TRUE(control->IsEnabled());
    }
}

// Every control must lie wholly inside the client area. Group boxes are kept out of the overlap
// check because they enclose other controls. Each remaining pair is tested once, with i < j: the
// 21 non-box controls give 21*20/2 = 210 pairs.
TEST_F(MainDialogLayout, NoControlCoversAnother)
{
    std::vector<wxWindow*> controls;
    for (wxWindow* control : Controls()) {
        EXPECT_TRUE(wxRect(dialog->GetClientSize()).Contains(control->GetRect())) << control->GetName();
        if (!wxDynamicCast(control, wxStaticBox))
            controls.push_back(control);
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->GetRect().Intersects(controls[j]->GetRect()))
                << controls[i]->GetName() << " and " << controls[j]->GetName();
}

TEST_F(MainDialogLayout, DialogTitleSizeIconAndBackground)
{
    // The title must begin with the product prefix, and the next check requires some text after
    // it.
    EXPECT_TRUE(dialog->GetTitle().StartsWith(wxT("Trawlix - "))) << dialog->GetTitle();
    EXPECT_GT(dialog->GetTitle().length(), wxString(wxT("Trawlix - ")).length());
    EXPECT_EQ(dialog->GetId(), 1);
    EXPECT_EQ(dialog->GetSize(), wxSize(451, 537));

    // The dialog must be centred on the display that holds it. The tolerance of 1 absorbs
    // rounding: on a 1920-pixel-wide screen, (1920-451)/2 truncates 734.5 to 734.
    const wxRect screen = wxDisplay(dialog).GetGeometry();
    const wxPoint centreOffset = dialog->GetScreenRect().GetPosition() - screen.GetPosition();
    EXPECT_NEAR(centreOffset.x, (screen.width - 451) / 2, 1);
    EXPECT_NEAR(centreOffset.y, (screen.height - 537) / 2, 1);

    const wxIconBundle& icons = dialog->GetIcons();
    // Exactly one icon must be set, so the bundle must not carry extra sizes, and that icon must
    // be 32 by 32.
    ASSERT_EQ(icons.GetIconCount(), 1u);
    EXPECT_EQ(icons.GetIconByIndex(0).GetSize(), wxSize(32, 32));

    EXPECT_EQ(dialog->GetBackgroundColour(), wxColour(255, 255, 255));
    // The alpha check makes the white background fully opaque, not merely white in its colour
    // channels.
    EXPECT_EQ(dialog->GetBackgroundColour().Alpha(), 255);
}

TEST_F(MainDialogLayout, AddressBoxHasTheFocus)
{
    // The initial focus must be on the multi-line address box WxMemo2, even though it is not the
    // first control in Tab order.
    EXPECT_EQ(wxWindow::FindFocus(), FindControl("WxMemo2", 1042));
}

}  // namespace
