// Shared by the GUI tests: the main dialog made the way the program's
// start-up makes it.
#pragma once

class TrawlixDlg;

// A new main dialog, built with the arguments the program uses, made the
// top window and shown.
TrawlixDlg* CreateMainDialog();
