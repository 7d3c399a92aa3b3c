#pragma once

// The help context numbers of the menu commands, for help mode (F1 on a highlighted item).
// The numbers themselves are kept with the help pages (resources/help/help_contexts.h), so
// that every number the program passes is checked to have its page.

// The context of frame command `command`; 0 when it has none (the help index is shown).
int commandHelpContext(int command);
// The context of a child window's system-menu command (60, 61, 62, 64); 0 when none.
int childCommandHelpContext(int command);

#include "platform/gui/window.h"

// Shows the help of a menu command chosen in help mode: its topic, or the index when it has
// none.
void showMenuHelp(winsys::HWND owner, int context);
// WM_ENTERIDLE of a window with a menu: F1 held down over a highlighted item turns help mode on
// and chooses the item, so that its command shows its help instead of running.
void enterHelpModeOnF1(winsys::HWND hwnd, winsys::WPARAM source, bool& helpMode);
