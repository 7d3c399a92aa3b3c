#pragma once

#include "classlib/framework/window.h"

// An existing dialog window. Made when the dialog is initialised, from its handle; the dialog
// procedure deletes it with the control wrappers when the dialog ends.
class WinDialog : public WinWindow {
public:
    WinDialog() = default;
    // Wraps the dialog; its parent is the dialog's owner.
    explicit WinDialog(winsys::HWND hdlg);
};
