#pragma once

#include "platform/gui/window.h"

// The sample cheque of the layout dialog: a drawn cheque form in a fixed space of 600 x 275
// units, whatever the account's layout, with five clickable areas.
inline constexpr int kSampleWidth = 600;
inline constexpr int kSampleHeight = 275;

// Registers "VARNOLT:SampleCheck" and "VARNOLT:CheckArea" unless they are already.
void registerCheckClasses();

winsys::LRESULT CHECKDISPLAYPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                                 winsys::LPARAM lParam);
winsys::LRESULT CHECKAREAPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                              winsys::LPARAM lParam);
