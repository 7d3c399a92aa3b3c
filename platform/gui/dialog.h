#pragma once

#include "platform/core/prompts.h"
#include "platform/gui/window.h"

// Dialog boxes made from the dialog templates of a resource library, and the calls that
// reach their controls by identifier.
//
// The dialog procedure answers TRUE for a message it handled; for WM_INITDIALOG, TRUE lets
// the dialog put the focus on its first tab stop. The dialog's own defaults: WM_CLOSE sends
// WM_COMMAND IDCANCEL, and in IsDialogMessage Esc sends IDCANCEL, Enter the default push
// button's command (IDOK when there is none), Tab and the arrows move the focus, and a
// mnemonic ("&S") clicks or focuses its control.
namespace winsys {

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// Modal: disables the owner, runs the message loop until EndDialog and returns its result;
// -1 when the template is missing or the dialog could not be made.
int DialogBox(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc,
                   LPARAM param);
// Modeless: made and initialised at once; shown when the template has WS_VISIBLE. Null when
// the template is missing.
HWND CreateDialog(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc,
                       LPARAM param);
// Ends a modal dialog with `result` once its procedure returns.
BOOL EndDialog(HWND dialog, int result);

// Handles the dialog's keyboard (see above) for a message of the dialog or one of its
// controls; TRUE when the message was the dialog's (and has been handled).
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// The default procedure of a dialog class: a window class whose procedure passes its
// messages here ("bordlg_MortCalc") behaves as a dialog of that template.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT BWCCDefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(dialog, message, wParam, lParam);
}

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// Copies at most size - 1 characters and a NUL; returns the number copied.
int GetDlgItemText(HWND dialog, int id, char* out, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text read as a decimal number (blanks around it allowed); `translated`
// receives FALSE, and the result is 0, when it is not one or does not fit 16 bits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT state);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `id` and clears the other buttons from `first` to `last`.
BOOL CheckRadioButton(HWND dialog, int first, int last, int id);

// The dialog units of the default dialog font: average character width in the low word,
// height in the high word.
LONG GetDialogBaseUnits();
// Turns a rectangle in the dialog's units into pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);

} // namespace winsys
