#pragma once

#include "platform/gui/dialog.h"

// The mortgage calculator window: a modeless dialog that the frame keeps the handle of (the
// message loop offers it the keyboard), opened and closed by the same command.
void toggleMortgageCalculator();

winsys::BOOL MORTCALCPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                          winsys::LPARAM lParam);
// The procedure of the calculator's window class: a dialog's, so that the class can carry the
// calculator's own icon.
winsys::LRESULT MORTCALCWINPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                                winsys::LPARAM lParam);
