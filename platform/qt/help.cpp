/*
 * Passes WinHelp calls to the one installed viewer and returns FALSE while there is none;
 * installing a viewer hands back the one before it.
 */
#include <utility>

#include "platform/gui/help.h"

namespace winsys {

namespace {

HelpViewer& viewer() {
    static HelpViewer v;
    return v;
}

} // namespace

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, std::uintptr_t data) {
    HelpViewer& v = viewer();
    return v ? v(owner, helpFile, command, data) : FALSE;
}

HelpViewer installHelpViewer(HelpViewer replacement) {
    return std::exchange(viewer(), std::move(replacement));
}

} // namespace winsys
