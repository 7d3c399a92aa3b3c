/*
 * Wraps an existing dialog handle and looks up its owner window.
 */
#include "classlib/framework/dialog.h"

using namespace winsys;

WinDialog::WinDialog(HWND hdlg) : WinWindow(hdlg) {
    parent = hwndFromWord(GetWindowWord(hdlg, GWW_HWNDPARENT));
}
