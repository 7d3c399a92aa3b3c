#pragma once

#include "platform/gui/messages.h"

// Windows: classes with window procedures, creation and destruction, message delivery and
// the message loop, painting, timers, scroll bars, cursors and the MDI frame's defaults.
//
// Everything runs on the one thread that made the first window. SendMessage calls the
// target's procedure at once; PostMessage queues the message for the loop. Input from the
// user reaches the windows as the Windows messages and notifications: keyboard input goes
// through the queue (so that IsDialogMessage, accelerators and the message filter see it),
// mouse input goes to the window under the pointer at once.
namespace winsys {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    // Extra window bytes: every 4 bytes asked for hold one pointer-sized value, read and
    // written with Get/SetWindowLong at the offsets 0, 4, 8, ...
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    // A brush, or a system colour index + 1 written as a brush handle (COLOR_WINDOW + 1).
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// A system colour index + 1 as a class background.
inline HBRUSH sysColorBrush(int colorIndex) {
    return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(colorIndex + 1));
}

// Registers a class; 0 when a class of that name exists already (the first registration
// stays). Class names compare without regard to case. The built-in classes are "BUTTON",
// "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", "MDICLIENT" and BWCC's "BorBtn",
// "BorCheck", "BorRadio", "BorShade", "BorStatic" and "BorDlg".
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out);
int GetClassName(HWND hwnd, char* out, int size);

// Creates a window; `menu` is the menu of a top-level window or the identifier of a child
// (cast to HMENU). WM_CREATE receives a CREATESTRUCT with `param`; a window whose procedure
// answers -1 to it is destroyed again and null is returned.
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window and then to each of its descendants, and frees their
// handles. A handle that no longer names a window is refused.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL UpdateWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// Position and size in the parent's client coordinates (the screen's for top-level windows).
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND hwnd, RECT* out);
// The window's frame in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* out);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
HWND WindowFromPoint(POINT screenPoint);

BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* out, int size);
int GetWindowTextLength(HWND hwnd);

// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);

HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDesktopWindow();

// GWL_STYLE, GWL_ID, GWL_HINSTANCE, GWL_HWNDPARENT (the owner of a top-level window, else
// the parent), GWL_WNDPROC, or an offset into the extra window bytes.
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWW_HINSTANCE = GWL_HINSTANCE;
inline constexpr int GWW_HWNDPARENT = GWL_HWNDPARENT;
inline constexpr int GWW_ID = GWL_ID;
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
// The 16-bit values: the parent's or owner's handle and the identifier.
WORD GetWindowWord(HWND hwnd, int index);

// ---- Messages ----

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits for the next message (running the platform's events meanwhile); FALSE for WM_QUIT.
// `hwnd` limits the messages taken to that window and its descendants.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
// Runs the platform's pending events without waiting and looks at the queue. While `hwnd`
// limits the look, the user's input reaches only that window and its descendants.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// WM_KEYDOWN of a key that types a character also queues its WM_CHAR.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The state of a key as of the message being handled: the high bit set while it is down.
short GetKeyState(int virtualKey);

// ---- Painting ----

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};
// Valid only while the window handles WM_PAINT: the context draws into the update area,
// which has been erased with the class background.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A context on the window's client area that draws at once; give it back with ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// Null rect: the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// ---- Timers ----

// WM_TIMER is posted to the window every `ms` milliseconds, at most one waiting at a time.
// Returns the id, 0 on failure. Setting an existing id again restarts it.
UINT SetTimer(HWND hwnd, UINT id, UINT ms, void* unused);
BOOL KillTimer(HWND hwnd, UINT id);

// ---- Scroll bars (of a window: SB_HORZ, SB_VERT; of a scroll bar control: SB_CTL) ----

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* min, int* max);

// ---- Cursors and metrics ----

inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);
inline const char* const IDC_CROSS = MAKEINTRESOURCE(32515);
// A cursor of the resource library, or a standard one with a null library.
HCURSOR LoadCursor(HINSTANCE library, const char* name);
// Sets the pointer shape of the window under the pointer; returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
BOOL GetCursorPos(POINT* out);
HWND SetCapture(HWND hwnd);
void ReleaseCapture();

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
int GetSystemMetrics(int index);

// ---- MDI ----

// The frame's default: WM_COMMAND of the window-list items activates that child, WM_SIZE
// fills the frame's client area with the MDI client, everything else DefWindowProc.
LRESULT DefFrameProc(HWND frame, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam);
// The child's default: WM_SYSCOMMAND's close, maximise and restore, WM_CLOSE destroys it.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child, Ctrl+F6 activates the next one.
BOOL TranslateMDISysAccel(HWND mdiClient, const MSG* msg);
// The window's system menu (for an MDI child, its control menu); the items appended to it
// send WM_SYSCOMMAND with their identifier.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---- Message filter hook ----

using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
using HHOOK = struct HHOOK__*;
inline constexpr int WH_MSGFILTER = -1;
// Message-filter hooks see every message that a dialog box or a menu takes from the queue,
// with code MSGF_DIALOGBOX or MSGF_MENU and lParam a MSG*; a hook that answers non-zero
// keeps the message from its default handling. The most recent hook runs first.
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE instance, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// The older form of the same call, for the current thread.
inline HHOOK SetWindowsHook(int kind, HOOKPROC proc) {
    return SetWindowsHookEx(kind, proc, nullptr, 0);
}
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Offers a message to the filter hooks; TRUE when one of them took it.
BOOL CallMsgFilter(MSG* msg, int code);

} // namespace winsys
