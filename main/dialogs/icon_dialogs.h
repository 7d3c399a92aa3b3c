#pragma once

#include "platform/gui/dialog.h"

// The user's own category icons: File "Add Icons..." asks for an icon file and adds it;
// "VARNOLT_ICON_SELECT" (ICONDELETE) lists the user icons and deletes the chosen ones.
winsys::BOOL ICONDELETE(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                        winsys::LPARAM lParam);

namespace icon_ids {
inline constexpr int kIcons = 2;
inline constexpr int kDone = 102;
inline constexpr int kDelete = 106;
} // namespace icon_ids

// Asks for an icon file and adds it as a user icon; true when one was added.
bool addIcons(winsys::HWND owner);

// "Add Icons..." (command 70) and "Delete User Icons..." (command 71).
void installIconCommands();
