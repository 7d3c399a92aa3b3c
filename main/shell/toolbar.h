#pragma once

#include "platform/gui/dialog.h"

// The toolbar: the dialog "BUTTON_DIALOG" with fifteen bitmap buttons that send menu commands
// to the frame.

struct ToolbarButton {
    int control;
    const char* bitmap;
    int command;
};
inline constexpr int kToolbarButtons = 15;
extern const ToolbarButton kToolbarTable[kToolbarButtons];

// Whether the button with this control identifier is enabled for the document as it is.
bool toolbarButtonEnabled(int control);

// Makes the toolbar as a child of the frame; null when the template is missing.
winsys::HWND createToolbar(winsys::HWND frame, winsys::HINSTANCE resources);

winsys::BOOL BUTTONPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                        winsys::LPARAM lParam);
