// Save As File on Windows writes only into a file on disk: a name that the
// system takes for a device is refused unopened, and anything else that is
// opened and is no file on disk is refused before it is emptied.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <filesystem>

#include <windows.h>

#include "AddressBoxTest.h"
#include "ToolkitProbe.h"

namespace {

// The two messages of a save refused for what it would have written into.
void ExpectRefused(const CapturedLog& log, const std::string& path)
{
    ASSERT_EQ(log.messages.size(), 2u);
    const std::string& cause = log.messages[0];
    EXPECT_NE(cause.find(path), std::string::npos) << cause;
    EXPECT_NE(cause.find(wxSysErrorMsgStr(ERROR_NOT_SUPPORTED).utf8_str()), std::string::npos) << cause;
    EXPECT_EQ(log.messages[1], "The text couldn't be saved.");
}

// The server end of a named pipe, closed when the test ends.
class PipeServer {
public:
    explicit PipeServer(const std::string& name)
        : pipe_(CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 0, 4096, 0, NULL))
    {
    }
    ~PipeServer()
    {
        if (pipe_ != INVALID_HANDLE_VALUE)
            CloseHandle(pipe_);
    }
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    HANDLE get() const { return pipe_; }

private:
    HANDLE pipe_;
};

// Device names stand in every folder, in any case and, on the versions that
// Wine follows, with any extension. Opening one can act on a port, so none
// is opened, and no file is made in the folder.
TEST_F(AddressBox, SavesNothingOntoADeviceName)
{
    ScanTheList();
    const std::filesystem::path folder = std::filesystem::path(SaveFolder()) / "devices";
    std::filesystem::create_directory(folder);
    for (const char* name : {"nul.txt", "NUL", "con", "COM1.log", "lpt1"}) {
        const std::string path = (folder / name).string();
        SCOPED_TRACE(path);
        CapturedLog log;
        SaveTo(path);
        ExpectRefused(log, path);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(TextOf(id::kAddressBox), Joined(kFound, "\n"));

    const std::string plain = (folder / "plain.txt").string();
    SaveTo(plain);
    EXPECT_EQ(ReadBytes(plain), WithLineBreaks(Joined(kFound, "\n")));
}

// A pipe's server sees a client that opened it, also one that wrote nothing
// and went; a pipe that none opened still listens. Each way of writing the
// pipe's path reaches it.
TEST_F(AddressBox, SavesNothingIntoANamedPipe)
{
    ScanTheList();
    const std::string prefix = "trawlix-save-" + std::to_string(GetCurrentProcessId()) + "-";
    int pipes = 0;
    for (const char* start : {"\\\\.\\pipe\\", "//./pipe/", "\\\\?\\pipe\\", "\\??\\pipe\\"}) {
        const std::string name = prefix + std::to_string(++pipes);
        const std::string path = start + name;
        SCOPED_TRACE(path);
        const PipeServer server("\\\\.\\pipe\\" + name);
        ASSERT_NE(server.get(), INVALID_HANDLE_VALUE) << GetLastError();
        CapturedLog log;
        SaveTo(path);
        ExpectRefused(log, path);
        EXPECT_FALSE(ConnectNamedPipe(server.get(), NULL));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING)) << "the save opened the pipe";
    }
}

// Wine reaches the host's devices through the drive that stands for its
// root, by paths that name no device, so the save learns what it opened
// only from the open handle.
TEST_F(AddressBox, SavesNothingIntoADeviceOpenedByAFilesPath)
{
    if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version"))
        GTEST_SKIP() << "not under Wine";
    const std::string path = "Z:\\dev\\null";
    ScanTheList();
    CapturedLog log;
    SaveTo(path);
    ExpectRefused(log, path);
}

}  // namespace
