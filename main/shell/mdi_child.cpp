/*
 * Translates the messages of an MDI child window into calls on the virtual operations of its
 * object. The object is tied to its window in WM_CREATE, looked up from the window for later
 * messages, and deleted in WM_DESTROY after the frame hands back its ownership. The commands added
 * to the system menu are passed on to the frame, which is also told to choose its menu again when
 * a child is activated or destroyed.
 */
#include "main/shell/mdi_child.h"

#include <cstdio>

#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/shell/frame_window.h"
#include "main/shell/help_contexts.h"
#include "main/shell/shell_state.h"
#include "platform/gui/help.h"

using namespace winsys;

namespace {

// Each half is read as signed 16 bits, so a point outside the client area stays negative: a low
// word of 0xFFFF gives x = -1, not 65535.
POINT pointOf(LPARAM lParam) {
    const auto packed = static_cast<std::uintptr_t>(lParam);
    return POINT{static_cast<std::int16_t>(LOWORD(packed)),
                 static_cast<std::int16_t>(HIWORD(packed))};
}

} // namespace

MdiChildWindow::MdiChildWindow(FrameWindow* frameWindow, const char* classNameText,
                               const char* titleText)
    : WinWindow(classNameText, titleText, 0, frameWindow ? frameWindow->mdiClient() : nullptr,
                frameWindow ? frameWindow->instance : nullptr, nullptr),
      frame(frameWindow) {}

MdiChildWindow::~MdiChildWindow() = default;

// Text longer than the title buffer is cut. Before the window exists only the buffer changes.
void MdiChildWindow::setTitle(const char* text) {
    std::snprintf(title, sizeof title, "%s", text);
    if (hwnd)
        SetWindowText(hwnd, title);
}

// The destruction comes back as WM_DESTROY, which deletes this object, so a caller must not use
// the child after closing it.
void MdiChildWindow::close() {
    if (frame)
        frame->sendToClient(WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
}

// The position arguments are ignored: the current left and top stay, so left 10 with width 200
// gives a right edge of 210.
void MdiChildWindow::size(int, int, int width, int height) {
    SetRect(left, top, left + width, top + height);
}

LRESULT VNCHILDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* child = static_cast<MdiChildWindow*>(WinWindow::FromMdiCreateStruct(lParam));
        // Returning -1 from WM_CREATE makes the window's creation fail.
        if (!child)
            return -1;
        child->Bind(hwnd);
        // Loaded once, by the first child that needs it, and then shared through the shell state.
        if (!shell().magnifierCursor)
            shell().magnifierCursor = LoadCursor(shell().resources, "VN_MAGNIFY_GLASS");
        HMENU system = GetSystemMenu(hwnd, FALSE);
        AppendMenu(system, MF_SEPARATOR, 0, nullptr);
        AppendMenu(system, MF_STRING, cmd::kRetitleWindow, messages().text(msg::kTitleMenu));
        // Only a child made from report settings can be refreshed, memorized or recreated, so the
        // others get just the title command.
        if (child->reportParameters()) {
            AppendMenu(system, MF_STRING, cmd::kRefreshWindow, messages().text(msg::kRefreshMenu));
            AppendMenu(system, MF_STRING, cmd::kMemorizeWindow,
                       messages().text(msg::kMemorizeMenu));
            AppendMenu(system, MF_STRING, cmd::kRecreateWindow,
                       messages().text(msg::kRecreateMenu));
        }
        child->afterCreation();
        return 0;
    }
    // Messages that come before WM_CREATE has bound the object, such as WM_NCCREATE, get the
    // default handling.
    auto* child = static_cast<MdiChildWindow*>(WinWindow::FromWindow(hwnd));
    if (!child)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    // Copied out of the child because WM_DESTROY still needs the frame after the child is deleted.
    FrameWindow* frame = child->frame;
    switch (message) {
    case WM_DESTROY:
        // The order matters: the child cleans up while it and its window still exist, the window's
        // link is cleared before the object goes, and the menu is chosen last, when the frame no
        // longer holds the child.
        child->prepareForRemoval();
        SetWindowLong(hwnd, 0, 0);
        if (frame) {
            frame->releaseChild(child).reset();
            frame->switchMenu();
        }
        return 0;
    // WM_MOVE and WM_SIZE must also reach DefMDIChildProc, which keeps the MDI client's scroll
    // bars and maximized children in order.
    case WM_MOVE:
        child->HandleCommon(message, wParam, lParam);
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    case WM_SIZE: {
        RECT r;
        GetClientRect(hwnd, &r);
        child->size(0, 0, r.right, r.bottom);
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    case WM_PAINT:
        child->paint();
        return 0;
    case WM_CLOSE:
        child->close();
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == hwnd &&
            LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            // WM_SETCURSOR carries no mouse position, so the one kept in the child is used.
            const POINT at{child->cursorX, child->cursorY};
            SetCursor(child->mouseEvent(message, at) && shell().magnifierCursor
                          ? shell().magnifierCursor
                          : shell().arrowCursor);
            return TRUE;
        }
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        child->keyPressed(static_cast<int>(wParam));
        return 0;
    case WM_SYSCOMMAND: {
        const auto id = static_cast<int>(wParam);
        // Help mode covers one command: the flag is lowered before the topic is shown, and the
        // next choice runs normally.
        if (shell().childHelpMode) {
            shell().childHelpMode = false;
            showMenuHelp(hwnd, childCommandHelpContext(id));
            return 0;
        }
        if ((id == cmd::kRetitleWindow || id == cmd::kMemorizeWindow || id == cmd::kRefreshWindow ||
             id == cmd::kRecreateWindow) &&
            frame) {
            frame->command(id);
            return 0;
        }
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    case WM_HSCROLL:
        child->horizontalScroll(wParam, lParam);
        return 0;
    case WM_VSCROLL:
        child->verticalScroll(wParam, lParam);
        return 0;
    case WM_ENTERIDLE:
        enterHelpModeOnF1(hwnd, wParam, shell().childHelpMode);
        return 0;
    case WM_MOUSEMOVE:
        child->SetRelCursorPos(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        child->mouseEvent(message, pointOf(lParam));
        if (frame)
            frame->refreshToolbar();
        return 0;
    case WM_MDIACTIVATE:
        if (frame)
            frame->switchMenu();
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    default: {
        LRESULT result = 0;
        if (child->otherMessage(message, wParam, lParam, result))
            return result;
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    }
}
