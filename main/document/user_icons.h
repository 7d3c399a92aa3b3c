#pragma once

#include <string>

#include "platform/core/icon_maker.h"
#include "platform/core/types.h"

class UserIcon;

// The user's own category icons: up to 48 icon files, each read again at every load and made
// into an icon of the screen through the window system.

// The largest icon file that is read.
inline constexpr std::size_t kMaxIconFileBytes = 16 * 1024 * 1024;

// A message that loading an icon shows: its number, box type and the path it names.
struct IconMessage {
    int number = 0;
    winsys::UINT type = 0;
    std::string path;
};

// Reads the icon of `icon` from its file and keeps it in the budget's icon table, giving the
// record the next code when it has none. Null after a message when that fails; with `held`,
// the message is put there instead of shown (a load gathers them, so that a file with many
// icons that cannot be found does not show one box after another).
winsys::HICON loadIcon(UserIcon& icon, IconMessage* held = nullptr);

// "Add Icons", once the user has chosen `path`: refuses a file already defined, then loads
// the icon and adds the record. Does not mark the budget modified.
bool addUserIcon(const char* path);

// "Delete User Icons": removes the user icon at `index` of the list and destroys it with its
// icon. The code is not given out again within this budget.
bool deleteUserIcon(int index);
