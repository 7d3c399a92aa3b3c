#pragma once

#include <functional>

#include "platform/gui/window.h"

// Context help. The program asks for help topics by number; the help viewer that shows them
// is installed by the program (until one is, WinHelp answers FALSE and shows nothing).
namespace winsys {

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;

using HelpViewer =
    std::function<BOOL(HWND owner, const char* helpFile, UINT command, std::uintptr_t data)>;

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, std::uintptr_t data);

// Replaces the viewer; returns the previous one so that a test can put it back.
HelpViewer installHelpViewer(HelpViewer viewer);

} // namespace winsys
