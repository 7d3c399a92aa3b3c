/*
 * Keeps a list of message filter procedures, newest first, and runs menu and dialog messages
 * through it. CallMsgFilter enters at the front, and a procedure lets the next older one see the
 * message by calling CallNextHookEx with its own handle.
 */
#include <cstdint>
#include <vector>

#include "platform/qt/window_system.h"

// Message filter hooks: the newest hook is asked first and passes on with CallNextHookEx.
namespace winsys::qt {

namespace {

struct Hook {
    HOOKPROC proc;
    HHOOK handle;
};

std::vector<Hook>& hooks() {
    static std::vector<Hook> h;
    return h;
}

} // namespace

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
    if (kind != WH_MSGFILTER || !proc)
        return nullptr;
    // Handles count up from 1, so none is null and the handle of a removed hook is not soon given
    // to another.
    static std::uintptr_t next = 1;
    HHOOK handle = reinterpret_cast<HHOOK>(next++);
    hooks().insert(hooks().begin(), Hook{proc, handle});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& h = hooks();
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->handle == hook) {
            h.erase(it);
            return TRUE;
        }
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto& h = hooks();
    for (std::size_t i = 0; i < h.size(); ++i)
        if (h[i].handle == hook && i + 1 < h.size())
            return h[i + 1].proc(code, wParam, lParam);
    // The oldest hook and a handle not in the list both end here, with 0.
    return 0;
}

BOOL CallMsgFilter(MSG* msg, int code) {
    if (hooks().empty() || !msg)
        return FALSE;
    return hooks().front().proc(code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}

} // namespace winsys
