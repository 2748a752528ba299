// The yield between two files under Windows, in real scans started by a
// click on "Scan": a wxYield that disables no window, then a drain of the
// thread's queue. What arrives during the drain is handled at once, nested in
// the scan, and goes to its window without the dialog's keyboard navigation;
// a WM_QUIT it takes ends the drain and is gone; and no window is deleted
// while a scan runs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "../TestFiles.h"
#include "GuiTestSupport.h"
#include "MainDialogTest.h"
#include "TrawlixDlg.h"

namespace {

// Files that each hold one address of their own.
class FlatFolder {
public:
    explicit FlatFolder(int files)
    {
        for (int file = 1; file <= files; ++file)
            WriteBytes(dir / ("f" + std::to_string(file) + ".txt"), "user" + std::to_string(file) + "@flat.org");
    }

    std::string path() const { return dir.path().string(); }

private:
    TempDir dir;
};

// Counts the files a scan has reported, as each report reaches the label's
// window procedure, and runs a look at that moment: after the file's yield,
// before the next file is scanned.
class ReportedFiles {
public:
    ReportedFiles(HWND label, std::function<void(int)> look) : label_(label), look_(std::move(look))
    {
        SetWindowSubclass(label_, &ReportedFiles::Proc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    ~ReportedFiles() { RemoveWindowSubclass(label_, &ReportedFiles::Proc, 0); }
    ReportedFiles(const ReportedFiles&) = delete;
    ReportedFiles& operator=(const ReportedFiles&) = delete;

    int count() const { return count_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self)
    {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (message == WM_SETTEXT)
            static_cast<ReportedFiles*>(reinterpret_cast<void*>(self))->Reported();
        return result;
    }

    void Reported()
    {
        ++count_;
        if (look_)
            look_(count_);
    }

    HWND label_;
    std::function<void(int)> look_;
    int count_ = 0;
};

// A window of the test's own that calls back for each WM_APP it is sent, so
// that what the yield dispatches can be told apart from what it leaves queued.
class Recorder {
public:
    Recorder()
    {
        WNDCLASSA type = {};
        type.lpfnWndProc = &Recorder::Proc;
        type.hInstance = GetModuleHandleA(NULL);
        type.lpszClassName = "TrawlixYieldRecorder";
        RegisterClassA(&type);
        window_ = CreateWindowExA(0, type.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, type.hInstance,
                                  NULL);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Recorder() { DestroyWindow(window_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    HWND window() const { return window_; }
    std::function<void()> onMessage;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message == WM_APP && self->onMessage)
            self->onMessage();
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND window_ = NULL;
};

// Takes a WM_QUIT left in the queue, and says whether there was one.
bool TakeQuit()
{
    MSG message;
    return PeekMessageA(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

class WindowsYield : public testing::Test {
protected:
    void SetUp() override { dialog = CreateMainDialog(); }

    void TearDown() override
    {
        // A test that has seen the dialog deleted leaves it null.
        if (dialog)
            dialog->Destroy();
        wxTheApp->ProcessIdle();
    }

    HWND Hwnd(int id) const { return static_cast<HWND>(dialog->FindWindow(id)->GetHWND()); }

    int LinesIn(int id) const
    {
        const wxString text = static_cast<wxTextCtrl*>(dialog->FindWindow(id))->GetValue();
        return static_cast<int>(text.Freq(wxT('\n')));
    }

    // The folder put into the folder box and a click on "Scan", which the
    // button's window procedure hands to the dialog: the scan runs inside it,
    // and inside an event loop, as the program's handlers run.
    void Scan(const FlatFolder& folder)
    {
        static_cast<wxTextCtrl*>(dialog->FindWindow(id::kFolderBox))->SetValue(wxString::FromUTF8(folder.path()));
        wxEventLoop loop;
        const wxEventLoopActivator active(&loop);
        SendMessageA(Hwnd(id::kScan), BM_CLICK, 0, 0);
    }

    // Runs inside the first file's wxYield, which calls what is pending in
    // wxWidgets once it has dispatched the queue's messages: whatever this
    // posts is left to the drain that follows.
    void DuringFirstYield(std::function<void()> action) { dialog->CallAfter(std::move(action)); }

    TrawlixDlg* dialog = nullptr;
};

TEST_F(WindowsYield, ClickDuringTheDrainIsHandledBeforeTheNextFile)
{
    struct Way {
        const char* name;
        std::function<void(HWND)> click;
    };
    const std::vector<Way> ways = {
        {"BM_CLICK", [](HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }},
        {"press and release",
         [](HWND button) {
             PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
             PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
         }},
    };
    const FlatFolder folder(3);
    const HWND update = Hwnd(id::kUpdate);
    int clicks = 0;
    bool enabledAtClick = false;
    dialog->FindWindow(id::kUpdate)->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        ++clicks;
        enabledAtClick = dialog->IsEnabled();
        event.Skip();
    });
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        clicks = 0;
        int clicksAtFirstReport = -1, linesAtFirstReport = -1;
        const ReportedFiles files(Hwnd(id::kScannedLabel), [&](int file) {
            if (file == 1) {
                clicksAtFirstReport = clicks;
                linesAtFirstReport = LinesIn(id::kAddressBox);
            }
        });
        DuringFirstYield([&] { way.click(update); });
        Scan(folder);

        EXPECT_EQ(clicksAtFirstReport, 1);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(enabledAtClick);
        // "Update" showed the list of one file; the end of the scan all three.
        EXPECT_EQ(linesAtFirstReport, 1);
        EXPECT_EQ(LinesIn(id::kAddressBox), 3);
    }
}

TEST_F(WindowsYield, QuitTakenByTheDrainEndsItAndIsGone)
{
    struct Case {
        const char* name;
        std::function<void()> quit;
        std::vector<std::pair<int, bool>> seen;  // files reported, dialog enabled
    };
    const std::vector<Case> cases = {
        // Posted in order: what comes behind the quit waits for the next
        // file's wxYield, which leaves the dialog enabled.
        {"posted WM_QUIT", [] { PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 7, 0); }, {{1, true}}},
        // Windows hands out a quit asked for so only once no posted message
        // is left, so the drain dispatches the later message first.
        {"PostQuitMessage", [] { PostQuitMessage(7); }, {{0, true}}},
    };
    const FlatFolder folder(3);
    Recorder recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportedFiles files(Hwnd(id::kScannedLabel), nullptr);
        std::vector<std::pair<int, bool>> seen;
        recorder.onMessage = [&] { seen.push_back({files.count(), dialog->IsEnabled()}); };
        DuringFirstYield([&] {
            c.quit();
            PostMessageA(recorder.window(), WM_APP, 0, 0);
        });
        Scan(folder);

        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(files.count(), 3);
        EXPECT_FALSE(TakeQuit()) << "the quit is still queued";
    }
}

TEST_F(WindowsYield, KeysTakenByTheDrainSkipTheDialogsNavigation)
{
    // Tab on "Scan", which the dialog's pre-processing of messages takes for
    // a move to the next control.
    const HWND scan = Hwnd(id::kScan);
    const auto pressTab = [scan] {
        PostMessageA(scan, WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageA(scan, WM_KEYUP, VK_TAB, 0xC00F0001);
    };
    int moves = 0;
    dialog->Bind(wxEVT_NAVIGATION_KEY, [&](wxNavigationKeyEvent& event) {
        ++moves;
        event.Skip();
    });
    const FlatFolder folder(1);
    int movesAtReport = -1;
    const ReportedFiles files(Hwnd(id::kScannedLabel), [&](int) { movesAtReport = moves; });
    DuringFirstYield(pressTab);
    Scan(folder);
    EXPECT_EQ(movesAtReport, 0);

    // The same key through the event loop, which pre-processes it.
    pressTab();
    wxEventLoop loop;
    const wxEventLoopActivator active(&loop);
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE))
        loop.Dispatch();
    EXPECT_EQ(moves, 1);
}

TEST_F(WindowsYield, NoWindowIsDeletedDuringAScan)
{
    struct Case {
        const char* name;
        bool otherWindow;  // or the dialog itself
        std::function<void(wxWindow&)> close;
    };
    const auto post = [](UINT message, WPARAM wParam) {
        return [=](wxWindow& window) { PostMessageA(static_cast<HWND>(window.GetHWND()), message, wParam, 0); };
    };
    const std::vector<Case> cases = {
        {"WM_CLOSE to the dialog", false, post(WM_CLOSE, 0)},
        {"SC_CLOSE to the dialog", false, post(WM_SYSCOMMAND, SC_CLOSE)},
        {"WM_CLOSE to another window", true, post(WM_CLOSE, 0)},
        {"Destroy of another window", true, [](wxWindow& window) { window.Destroy(); }},
    };
    const FlatFolder folder(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!dialog)
            dialog = CreateMainDialog();
        wxWindow* const window = c.otherWindow ? static_cast<wxWindow*>(new wxFrame(NULL, wxID_ANY, wxT("other")))
                                               : dialog;
        window->Show();
        const wxWeakRef<wxWindow> alive(window);
        std::vector<bool> aliveAtReports;
        const ReportedFiles files(Hwnd(id::kScannedLabel), [&](int) { aliveAtReports.push_back(alive); });
        DuringFirstYield([&] { c.close(*window); });
        Scan(folder);

        EXPECT_EQ(aliveAtReports, std::vector<bool>(3, true));
        ASSERT_TRUE(alive);
        EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(window));
        // The program's event loop, once idle.
        wxTheApp->ProcessIdle();
        EXPECT_FALSE(alive);
        if (!c.otherWindow)
            dialog = nullptr;
    }
}

}  // namespace
