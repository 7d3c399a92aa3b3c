#include "main/shell/toolbar.h"

#include <array>
#include <map>
#include <memory>

#include "classlib/framework/controls.h"
#include "classlib/framework/dialog.h"
#include "main/document/program_state.h"
#include "main/shell/shell_state.h"

using namespace winsys;

const ToolbarButton kToolbarTable[kToolbarButtons] = {
    {1, "HELP", 27},    {9, "EXIT", 13},      {2, "OPEN", 2},       {4, "RECALL", 20},
    {5, "REPORT", 9},   {6, "SAVE", 3},       {7, "TRANS", 18},     {8, "TRENDS", 11},
    {3, "TRGRAPH", 35}, {10, "PIECHART", 46}, {11, "ACCTHIST", 55}, {12, "SEARCH", 32},
    {13, "NEXT", 33},   {14, "PRINTER", 7},   {15, "CALENDAR", 65},
};

namespace {

// Commands carried out by the frame itself; the others need their part of the program.
bool frameOwnCommand(int command) {
    return command == 27 || command == 13 || command == 2 || command == 3 || command == 7;
}

struct Toolbar {
    std::unique_ptr<WinDialog> dialog;
    std::array<std::unique_ptr<ODButtonCtl>, kToolbarButtons> buttons;
};

// Dialog windows carry no extra bytes of their own, so each toolbar's buttons are found by
// its window.
std::map<HWND, std::unique_ptr<Toolbar>>& toolbars() {
    static std::map<HWND, std::unique_ptr<Toolbar>> all;
    return all;
}

Toolbar* toolbarOf(HWND dialog) {
    auto it = toolbars().find(dialog);
    return it == toolbars().end() ? nullptr : it->second.get();
}

} // namespace

bool toolbarButtonEnabled(int control) {
    const Budget& b = budget();
    for (const ToolbarButton& button : kToolbarTable) {
        if (button.control != control)
            continue;
        bool rule = true;
        switch (control) {
        case 6:
            rule = b.modified;
            break;
        case 5:
        case 8:
        case 3:
        case 10:
        case 12:
        case 14:
            rule = b.transactions.size() > 0;
            break;
        case 11:
            rule = b.accounts.size() > 0;
            break;
        case 4:
            rule = b.memorizedTransactions.size() > 0;
            break;
        case 13:
            rule = shell().searchCanContinue && shell().searchCanContinue();
            break;
        default:
            break;
        }
        return rule && (frameOwnCommand(button.command) || commandInstalled(button.command));
    }
    return false;
}

HWND createToolbar(HWND frame, HINSTANCE resources) {
    return CreateDialog(resources, "BUTTON_DIALOG", frame, BUTTONPROC);
}

BOOL BUTTONPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Toolbar* bar = toolbarOf(dialog);
    switch (message) {
    case WM_INITDIALOG: {
        auto owned = std::make_unique<Toolbar>();
        Toolbar* made = owned.get();
        toolbars()[dialog] = std::move(owned);
        made->dialog = std::make_unique<WinDialog>(dialog);
        for (int i = 0; i < kToolbarButtons; ++i)
            made->buttons[static_cast<std::size_t>(i)] =
                std::make_unique<ODButtonCtl>(made->dialog.get(), kToolbarTable[i].control,
                                              kToolbarTable[i].bitmap, shell().resources);
        return TRUE;
    }
    case WM_SETCURSOR: {
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != HTCLIENT)
            return FALSE;
        auto over = reinterpret_cast<HWND>(wParam);
        SetCursor(over == dialog ? shell().arrowCursor : shell().handCursor);
        return TRUE;
    }
    case WM_DRAWITEM: {
        if (!bar)
            return FALSE;
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (std::size_t i = 0; i < bar->buttons.size(); ++i) {
            if (!bar->buttons[i]->Draw(item))
                continue;
            // The description of the command shows while the button is held down.
            if ((item->itemState & ODS_SELECTED) && shell().statusLine)
                SendMessage(shell().statusLine, WM_USER + 2,
                            static_cast<WPARAM>(kToolbarTable[i].command), 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        for (const ToolbarButton& button : kToolbarTable)
            if (button.control == LOWORD(wParam)) {
                SendMessage(GetParent(dialog), WM_COMMAND, static_cast<WPARAM>(button.command), 0);
                return TRUE;
            }
        return FALSE;
    case WM_USER + 2:
        for (const ToolbarButton& button : kToolbarTable)
            EnableWindow(GetDlgItem(dialog, button.control),
                         toolbarButtonEnabled(button.control) ? TRUE : FALSE);
        return TRUE;
    case WM_USER + 3:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        toolbars().erase(dialog);
        if (shell().toolbar == dialog)
            shell().toolbar = nullptr;
        return TRUE;
    default:
        return FALSE;
    }
}
