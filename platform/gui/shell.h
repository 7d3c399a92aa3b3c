#pragma once

#include "platform/gui/window.h"

// Files dropped on a window, and starting other programs.
namespace winsys {

// A window that accepts files gets WM_DROPFILES with an HDROP in wParam when files are
// dropped on it; the window releases it with DragFinish.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFF: the number of files. Otherwise copies the index-th name (at most
// size - 1 characters) and returns its length; with a null buffer only the length.
UINT DragQueryFile(HDROP drop, UINT index, char* out, UINT size);
void DragFinish(HDROP drop);

// Starts a program from its command line; "CALC.EXE" starts the desktop's calculator.
// Returns a value above 31 on success, 2 when the program cannot be found.
UINT WinExec(const char* commandLine, int show);

} // namespace winsys
