/*
 * Loading copies a resource's entries into one process-wide map and hands out the map key, cast to
 * a handle, so a handle is never an address to dereference. Translation looks the handle up for
 * each key message and sends the matching command at once, so its handler has finished before the
 * call returns.
 */
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/qt/window_system.h"

// Accelerator tables: keys that send a menu command, unless the window greys it first.
namespace winsys {

using namespace winsys::qt;

namespace {

std::unordered_map<std::uintptr_t, std::vector<Accelerator>>& tables() {
    static std::unordered_map<std::uintptr_t, std::vector<Accelerator>> t;
    return t;
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE library, const char* name) {
    const AcceleratorTable* table = findAccelerators(library, name);
    if (!table)
        return nullptr;
    // Keys count from 1, so that no handle equals the null returned on failure. Loading one name
    // twice gives two separate tables.
    static std::uintptr_t next = 1;
    std::uintptr_t key = next++;
    tables()[key] = table->entries;
    return reinterpret_cast<HACCEL>(key);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return tables().erase(reinterpret_cast<std::uintptr_t>(table)) ? TRUE : FALSE;
}

int TranslateAccelerator(HWND hwnd, HACCEL handle, MSG* msg) {
    auto it = tables().find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == tables().end() || !msg || !find(hwnd))
        return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool alt = msg->message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0;
    for (const Accelerator& a : it->second) {
        // Modifiers must match exactly: a Ctrl+S entry is passed over while Shift is also down.
        if (a.key != msg->wParam || shift != ((a.flags & FSHIFT) != 0) ||
            control != ((a.flags & FCONTROL) != 0) || alt != ((a.flags & FALT) != 0))
            continue;
        // The window brings its menu up to date first; a greyed item takes no accelerator.
        Window* w = find(hwnd);
        HMENU bar = w ? w->menu : nullptr;
        HMENU popup = nullptr;
        int position = 0;
        if (bar && popupHolding(bar, a.command, popup, position)) {
            SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                        MAKELPARAM(static_cast<WORD>(position), 0));
            UINT state = GetMenuState(bar, a.command, MF_BYCOMMAND);
            // A missing item answers -1, whose set bits would otherwise read as greyed. The 1
            // reports the key as used although no command was sent.
            if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
                return 1;
        }
        SendMessage(hwnd, WM_COMMAND, a.command, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}

} // namespace winsys
