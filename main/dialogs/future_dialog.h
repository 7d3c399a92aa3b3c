#pragma once

#include "platform/gui/dialog.h"

class FutureTransaction;

// Opens "VARNOLT_FUTURE_TRANS" on `future`; 1 for OK (the record holds the new values), 0 for
// Cancel. It never posts: a future transaction changes nothing until it is brought.
int openFutureDialog(winsys::HWND owner, FutureTransaction& future);

winsys::BOOL FUTURETRANSPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                             winsys::LPARAM lParam);

// The dialog of this kind open last (tests drive the modal dialog through it).
winsys::HWND newestFutureDialog();

// The frame's Transaction, Future "New..." (58).
void installFutureCommands();
