#pragma once

#include <cstdint>

#include "classlib/framework/global_stor.h"
#include "platform/gui/window.h"

// One window's handle and the values needed to create it. The main program's frame, its MDI
// children, the chart legend and the dialogs derive from it.
//
// Window procedures bind an object to its window on the creation message: `Create` passes the
// object as the creation parameter, the procedure takes it from the creation data (`Bind`),
// and every later message finds it in the window's first extra bytes (`FromWindow`).
class WinWindow : public WinGlobalStor {
public:
    WinWindow();
    WinWindow(const char* className, const char* title, winsys::DWORD style, winsys::HWND parent,
              winsys::HINSTANCE instance, winsys::HMENU menu);
    explicit WinWindow(winsys::HWND hwnd);
    virtual ~WinWindow();
    WinWindow(const WinWindow&) = delete;
    WinWindow& operator=(const WinWindow&) = delete;

    // Slot 0: begins and ends a paint cycle, which validates the window and draws nothing.
    virtual void paint();

    winsys::HWND Create();
    winsys::HWND Create(int x, int y, int width, int height);
    // Stores the handle if none is stored yet: 1, or 0 (keeping the old one).
    int SetWindowHandle(winsys::HWND window);
    winsys::HMENU Menu();
    winsys::HINSTANCE GetInstance();
    winsys::HWND GetParentWindow();
    void SetRect(int l, int t, int r, int b);
    // Calls EnableWindow only when the flag differs from the state last given.
    void Enable(int flag);
    // Non-zero: a new context the caller releases. Zero: the cached context, shared by nested
    // calls and released when the last of them gives it back.
    winsys::HDC GETDC(int privateDC);
    void RELEASEDC(winsys::HDC hdc);
    void SetRelCursorPos(winsys::HWND window, winsys::LPARAM point);
    void SetAbsCursorPos(winsys::HWND window, winsys::LPARAM point);

    // The binding of objects to windows.
    static WinWindow* FromCreateStruct(winsys::LPARAM lParam);
    static WinWindow* FromMdiCreateStruct(winsys::LPARAM lParam);
    static WinWindow* FromWindow(winsys::HWND window);
    void Bind(winsys::HWND window);
    // The pattern's common messages: the size message sets the rectangle, the move message
    // the position, the paint message calls `paint`. True when the message was one of them.
    bool HandleCommon(winsys::UINT message, winsys::WPARAM wParam, winsys::LPARAM lParam);

    winsys::HWND hwnd = nullptr;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    winsys::HINSTANCE instance = nullptr;
    std::int16_t cursorX = 0;
    std::int16_t cursorY = 0;
    std::int16_t windowX = 0;
    std::int16_t windowY = 0;
    const char* className = nullptr;
    char title[80] = {};
    winsys::DWORD style = 0;
    winsys::HWND parent = nullptr;
    winsys::HMENU menu = nullptr;
    winsys::HDC cachedDC = nullptr;
    std::int16_t dcUseCount = 0;
    std::int16_t enabled = 1;
};
