/*
 * Maps command numbers to help topics by table lookup, and turns F1 in an open menu into a choice
 * of the highlighted item.
 */
#include "main/shell/help_contexts.h"

#include "platform/gui/help.h"
#include "resources/help/help_contexts.h"

int commandHelpContext(int command) {
    return help_contexts::lookUp(help_contexts::kMenuCommands, command);
}

int childCommandHelpContext(int command) {
    return help_contexts::lookUp(help_contexts::kChildSystemMenu, command);
}

void showMenuHelp(winsys::HWND owner, int context) {
    winsys::WinHelp(owner, help_contexts::kHelpFile,
                    context ? winsys::HELP_CONTEXT : winsys::HELP_INDEX,
                    static_cast<std::uintptr_t>(context));
}

void enterHelpModeOnF1(winsys::HWND hwnd, winsys::WPARAM source, bool& helpMode) {
    // The high bit of GetKeyState means the key is down; the posted Enter then makes the menu send
    // its command.
    if (source == winsys::MSGF_MENU && (winsys::GetKeyState(winsys::VK_F1) & 0x8000)) {
        helpMode = true;
        winsys::PostMessage(hwnd, winsys::WM_KEYDOWN, winsys::VK_RETURN, 0);
    }
}
