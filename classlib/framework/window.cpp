/*
 * Creates windows and connects them to the WinWindow objects that handle their messages. Create
 * passes the object as the creation parameter; a window procedure gets it back with
 * FromCreateStruct or FromMdiCreateStruct, calls Bind, and from then on uses FromWindow.
 * HandleCommon records size and position messages, and SetAbsCursorPos depends on the position
 * recorded there. Menu, instance and parent are looked up when first asked for and then kept.
 */
#include "classlib/framework/window.h"

#include <cstring>

#include "platform/gui/menu.h"

using namespace winsys;

WinWindow::WinWindow() = default;

WinWindow::WinWindow(const char* className_, const char* title_, DWORD style_, HWND parent_,
                     HINSTANCE instance_, HMENU menu_)
    : instance(instance_), className(className_), style(style_), parent(parent_), menu(menu_) {
    // title starts zero-filled and its last byte is not written here, so a text over 79 characters
    // is cut and still terminated. className is only pointed to and must last until Create.
    if (title_)
        std::strncpy(title, title_, sizeof title - 1);
}

WinWindow::WinWindow(HWND window) : hwnd(window) {
    instance = reinterpret_cast<HINSTANCE>(GetWindowLong(window, GWL_HINSTANCE));
    menu = GetMenu(window);
}

// Does not destroy the window, so an object may wrap a window that something else owns.
WinWindow::~WinWindow() = default;

void WinWindow::paint() {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
}

HWND WinWindow::Create() {
    return Create(CW_USEDEFAULT, 0, CW_USEDEFAULT, 0);
}

HWND WinWindow::Create(int x, int y, int width, int height) {
    HWND made =
        CreateWindow(className, title, style, x, y, width, height, parent, menu, instance, this);
    // The window procedure may already have stored the handle through Bind while CreateWindow ran.
    if (made && !hwnd)
        hwnd = made;
    if (made)
        enabled = 1;
    return made;
}

int WinWindow::SetWindowHandle(HWND window) {
    if (hwnd)
        return 0;
    hwnd = window;
    return 1;
}

HMENU WinWindow::Menu() {
    if (!menu)
        menu = GetMenu(hwnd);
    return menu;
}

HINSTANCE WinWindow::GetInstance() {
    if (!instance)
        instance = reinterpret_cast<HINSTANCE>(GetWindowLong(hwnd, GWL_HINSTANCE));
    return instance;
}

HWND WinWindow::GetParentWindow() {
    if (!parent)
        parent = GetParent(hwnd);
    return parent;
}

void WinWindow::SetRect(int l, int t, int r, int b) {
    left = static_cast<std::int16_t>(l);
    top = static_cast<std::int16_t>(t);
    right = static_cast<std::int16_t>(r);
    bottom = static_cast<std::int16_t>(b);
}

void WinWindow::Enable(int flag) {
    // Compared as truth values: going from 1 to 2 makes no call.
    if ((flag != 0) != (enabled != 0))
        EnableWindow(hwnd, flag ? TRUE : FALSE);
    enabled = static_cast<std::int16_t>(flag);
}

HDC WinWindow::GETDC(int privateDC) {
    if (privateDC)
        return GetDC(hwnd);
    // Two nested calls with 0 get the same context and a count of 2; the first RELEASEDC lowers it
    // to 1 and the second frees it.
    if (!cachedDC) {
        cachedDC = GetDC(hwnd);
        dcUseCount = 0;
        if (!cachedDC)
            return nullptr;
    }
    ++dcUseCount;
    return cachedDC;
}

void WinWindow::RELEASEDC(HDC hdc) {
    if (!hdc)
        return;
    // A handle other than the cached one came from a private request and is released at once.
    if (hdc != cachedDC) {
        ReleaseDC(hwnd, hdc);
        return;
    }
    if (--dcUseCount > 0)
        return;
    ReleaseDC(hwnd, cachedDC);
    cachedDC = nullptr;
    dcUseCount = 0;
}

void WinWindow::SetRelCursorPos(HWND window, LPARAM point) {
    if (window != hwnd)
        return;
    // The signed cast keeps positions left of or above the window: 0xFFFF becomes -1.
    cursorX = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(point)));
    cursorY = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(point)));
}

void WinWindow::SetAbsCursorPos(HWND window, LPARAM point) {
    if (window != hwnd)
        return;
    auto x = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(point)));
    auto y = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(point)));
    // With x 300 and windowX 120, cursorX is 180. windowX is current only if WM_MOVE goes through
    // HandleCommon.
    cursorX = static_cast<std::int16_t>(x - windowX);
    cursorY = static_cast<std::int16_t>(y - windowY);
}

WinWindow* WinWindow::FromCreateStruct(LPARAM lParam) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    return cs ? static_cast<WinWindow*>(cs->lpCreateParams) : nullptr;
}

WinWindow* WinWindow::FromMdiCreateStruct(LPARAM lParam) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // MDI creation adds a level: lpCreateParams points to an MDICREATESTRUCT, whose lParam holds
    // the object.
    auto* mcs = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
    return mcs ? reinterpret_cast<WinWindow*>(mcs->lParam) : nullptr;
}

WinWindow* WinWindow::FromWindow(HWND window) {
    // Null until Bind, as extra bytes start at zero; the window class must reserve room for a
    // pointer there.
    return reinterpret_cast<WinWindow*>(GetWindowLong(window, 0));
}

void WinWindow::Bind(HWND window) {
    SetWindowHandle(window);
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(this));
}

bool WinWindow::HandleCommon(UINT message, WPARAM, LPARAM lParam) {
    auto packed = static_cast<std::uintptr_t>(lParam);
    switch (message) {
    case WM_SIZE:
        // WM_SIZE gives width and height, so with the origin at 0 they are also right and bottom.
        SetRect(0, 0, LOWORD(packed), HIWORD(packed));
        return true;
    case WM_MOVE:
        windowX = static_cast<std::int16_t>(LOWORD(packed));
        windowY = static_cast<std::int16_t>(HIWORD(packed));
        return true;
    case WM_PAINT:
        paint();
        return true;
    default:
        return false;
    }
}
