#pragma once

#include "platform/gui/window.h"

// Menus and accelerator tables. A menu bar shows on its top-level window; opening one of its
// popups sends the window WM_INITMENUPOPUP (wParam the popup, low word of lParam its
// position), highlighting an item sends WM_MENUSELECT (wParam the command, or the popup's
// 16-bit handle for a popup; lParam MAKELONG(flags, menu); a closing menu sends flags 0xFFFF
// and menu 0), and choosing an item posts WM_COMMAND with its command and lParam 0.
namespace winsys {

inline constexpr UINT MF_INSERT = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

// A menu of the resource library; each call makes a new copy that the caller destroys
// (a menu shown on a window is destroyed with the window).
HMENU LoadMenu(HINSTANCE library, const char* name);
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its popups.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// The command of the item at `position`; -1 for a popup or no such item.
UINT GetMenuItemID(HMENU menu, int position);
// Text of an item (MF_BYCOMMAND or MF_BYPOSITION); returns the characters copied.
int GetMenuString(HMENU menu, UINT item, char* out, int size, UINT flags);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR ...); -1 when there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// `item` is the command, or with MF_POPUP the popup's handle (as UINT_PTR). "\t" in the text
// starts the right-aligned accelerator text ("\b" as well, the older mark).
BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t item, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t item, const char* text);
// Deletes the item; a popup item's popup is destroyed with it.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
// Takes the item out; a popup item's popup is kept.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
// Return the previous state, -1 when there is no such item. An item is searched in the
// popups too when given by command.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

// Accelerators: a key with modifiers that stands for a command.
HACCEL LoadAccelerators(HINSTANCE library, const char* name);
BOOL DestroyAcceleratorTable(HACCEL table);
// A WM_KEYDOWN or WM_SYSKEYDOWN matching an entry sends WM_COMMAND (command, MAKELONG(0, 1))
// to `hwnd`, unless the command's item on the window's menu is greyed (the window is asked
// with WM_INITMENUPOPUP first, so its greying is up to date). TRUE when the key matched.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

} // namespace winsys
