#pragma once

#include "platform/gui/dialog.h"

// The status line: the dialog "VARNOLT_MSGWIN" across the bottom of the frame with the
// description of the highlighted command, today's date and the time to the second.

// The message-table entry describing `command`: 107 + the command for 1 to 75, else the blank
// entry 107.
int statusTextNumber(int command);

// Makes the status line as a child of the frame; null when the template is missing.
winsys::HWND createStatusLine(winsys::HWND frame, winsys::HINSTANCE resources);

winsys::BOOL MESSAGEPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                         winsys::LPARAM lParam);
