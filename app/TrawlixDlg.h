// The program's main and only window: holds the engine object and the
// controls and choosers through which the user runs and views a scan.
#pragma once

#include <wx/dialog.h>

#include "EmailExtractor.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxCloseEvent;
class wxCommandEvent;
class wxDirDialog;
class wxFileDialog;
class wxGauge;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// The per-file callback of a scan: scans the file into the dialog that the
// user pointer names and shows the scan's progress.
int ScanFileAndReport(const char* path, void* user);

class TrawlixDlg : public wxDialog {
public:
    TrawlixDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
               const wxSize& size, long style);
    virtual ~TrawlixDlg();

private:
    friend int ScanFileAndReport(const char* path, void* user);
    class RunningScan;

    void BuildControls();
    void RefreshAddressList();

    void HandleClose(wxCloseEvent& event);
    void HandleUpdate(wxCommandEvent& event);
    void HandleSaveAsFile(wxCommandEvent& event);
    void HandleToClipboard(wxCommandEvent& event);
    void HandleScan(wxCommandEvent& event);
    void HandleSelectFolder(wxCommandEvent& event);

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

    // Scans run nested inside one another's callbacks. A close request made
    // during one is carried out when the outermost has returned: a chooser
    // or message box opened inside the scan runs an event loop whose idle
    // time would otherwise delete the dialog under the running walk.
    int RunningScans = 0;
    bool DestroyAfterScans = false;

    DECLARE_EVENT_TABLE()
};
