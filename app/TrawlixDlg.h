// The program's main and only window: holds the engine object and the
// controls and choosers through which the user runs and views a scan.
#pragma once

#include <wx/dialog.h>

#include "EmailExtractor.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxCloseEvent;
class wxDirDialog;
class wxFileDialog;
class wxGauge;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class TrawlixDlg : public wxDialog {
public:
    TrawlixDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
               const wxSize& size, long style);
    virtual ~TrawlixDlg();

private:
    void BuildControls();

    void HandleClose(wxCloseEvent& event);

    // The engine object comes first: it exists before any control does.
    CEmailExtractor EmailExtractor;
    wxFileDialog* WxSaveFileDialog = nullptr;
    wxDirDialog* WxDirDialog = nullptr;
    wxChoice* WxChoice2 = nullptr;
    wxChoice* WxChoice1 = nullptr;
    wxTextCtrl* WxEdit3 = nullptr;
    wxStaticText* WxStaticText6 = nullptr;
    wxStaticText* WxStaticText7 = nullptr;
    wxButton* WxButton5 = nullptr;
    wxTextCtrl* WxEdit4 = nullptr;
    wxButton* WxButton2 = nullptr;
    wxCheckBox* WxCheckBox1 = nullptr;
    wxStaticText* WxStaticText5 = nullptr;
    wxButton* WxButton4 = nullptr;
    wxTextCtrl* WxMemo2 = nullptr;
    wxStaticText* WxStaticText4 = nullptr;
    wxStaticText* WxStaticText3 = nullptr;
    wxStaticText* WxStaticText2 = nullptr;
    wxStaticText* WxStaticText1 = nullptr;
    wxTextCtrl* WxEdit2 = nullptr;
    wxStaticBox* WxStaticBox2 = nullptr;
    wxGauge* WxGauge1 = nullptr;
    wxButton* WxButton3 = nullptr;
    wxButton* WxButton1 = nullptr;
    wxTextCtrl* WxEdit1 = nullptr;
    wxStaticBox* WxStaticBox1 = nullptr;

    DECLARE_EVENT_TABLE()
};
