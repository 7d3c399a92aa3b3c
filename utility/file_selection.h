#pragma once

#include "platform/gui/window.h"

// DRANVELL's thin wrapper of the common open and save dialogs.

inline constexpr int kFileNameSize = 80;

// The open dialog (`open` non-zero; the file must exist) or the save dialog (`open` zero;
// an existing file is replaced only after the user confirms), with no filter list. `fileName`
// (kFileNameSize bytes) holds the initial name and receives the chosen one; `unused` is not
// read. Returns whether a name was chosen.
winsys::BOOL SELFILE(winsys::HWND owner, winsys::WORD unused, char* fileName, const char* title,
                     const char* defaultExtension, int open);
