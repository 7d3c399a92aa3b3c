#include "main/shell/toolbar.h"

#include <array>
#include <memory>

#include "classlib/framework/controls.h"
#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/menu_commands.h"
#include "main/document/program_state.h"
#include "main/shell/shell_state.h"

using namespace winsys;

const ToolbarButton kToolbarTable[kToolbarButtons] = {
    {1, "HELP", cmd::kHelpIntroduction},
    {9, "EXIT", cmd::kExit},
    {2, "OPEN", cmd::kFileOpen},
    {4, "RECALL", cmd::kRecallTransaction},
    {5, "REPORT", cmd::kTransactionReport},
    {6, "SAVE", cmd::kFileSave},
    {7, "TRANS", cmd::kNewTransaction},
    {8, "TRENDS", cmd::kTrendsReport},
    {3, "TRGRAPH", cmd::kTrendsGraph},
    {10, "PIECHART", cmd::kPieChart},
    {11, "ACCTHIST", cmd::kAccountHistory},
    {12, "SEARCH", cmd::kSearch},
    {13, "NEXT", cmd::kSearchNext},
    {14, "PRINTER", cmd::kPrint},
    {15, "CALENDAR", cmd::kCalendar},
};

namespace {

// Commands carried out by the frame itself; the others need their part of the program.
bool frameOwnCommand(int command) {
    return command == cmd::kHelpIntroduction || command == cmd::kExit ||
           command == cmd::kFileOpen || command == cmd::kFileSave || command == cmd::kPrint;
}

// The strip of picture buttons below the menu: a modeless dialog owned by the frame.
class Toolbar final : public ProgramDialog {
public:
    explicit Toolbar(HWND hwnd) : ProgramDialog(hwnd) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            controls_[i] = kToolbarTable[i].control;
            buttons_[i] = std::make_unique<ODButtonCtl>(&dialog, kToolbarTable[i].control,
                                                        kToolbarTable[i].bitmap, shell().resources);
        }
    }

    // Every button shows the hand; the strip has no help page of its own.
    DialogTraits traits() const override { return DialogTraits{0, controls_, {}}; }

    bool command(int id, WORD, HWND) override {
        for (const ToolbarButton& button : kToolbarTable)
            if (button.control == id) {
                // The strip does not keep the keyboard: it goes back to the frame, and to the
                // frame again when a dialog the command opens ends, so that the frame's keys
                // (Ctrl+N) work at once.
                const HWND frameWindow = GetParent(hwnd());
                SetFocus(frameWindow);
                SendMessage(frameWindow, WM_COMMAND, static_cast<WPARAM>(button.command), 0);
                return true;
            }
        // Esc in the strip is not a Cancel that could end it.
        return id == IDCANCEL;
    }

    bool drawItem(const DRAWITEMSTRUCT& item) override {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (!buttons_[i]->Draw(&item))
                continue;
            // The description of the command shows while the button is held down.
            if ((item.itemState & ODS_SELECTED) && shell().statusLine)
                SendMessage(shell().statusLine, WM_USER + 2,
                            static_cast<WPARAM>(kToolbarTable[i].command), 0);
            return true;
        }
        return false;
    }

    bool message(UINT message, WPARAM, LPARAM) override {
        switch (message) {
        case WM_USER + 2:
            for (const ToolbarButton& button : kToolbarTable)
                EnableWindow(GetDlgItem(hwnd(), button.control),
                             toolbarButtonEnabled(button.control) ? TRUE : FALSE);
            return true;
        case WM_USER + 3:
            DestroyWindow(hwnd());
            return true;
        default:
            return false;
        }
    }

    ~Toolbar() override {
        if (shell().toolbar == hwnd())
            shell().toolbar = nullptr;
    }

private:
    std::array<std::unique_ptr<ODButtonCtl>, kToolbarButtons> buttons_;
    std::array<int, kToolbarButtons> controls_{};
};

} // namespace

bool toolbarButtonEnabled(int control) {
    const Budget& b = budget();
    for (const ToolbarButton& button : kToolbarTable) {
        if (button.control != control)
            continue;
        bool rule = true;
        switch (button.command) {
        case cmd::kFileSave:
            rule = b.modified;
            break;
        case cmd::kTransactionReport:
        case cmd::kTrendsReport:
        case cmd::kTrendsGraph:
        case cmd::kPieChart:
        case cmd::kSearch:
        case cmd::kPrint:
            rule = b.transactions.size() > 0;
            break;
        case cmd::kAccountHistory:
            rule = b.accounts.size() > 0;
            break;
        case cmd::kRecallTransaction:
            rule = b.memorizedTransactions.size() > 0;
            break;
        case cmd::kSearchNext:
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
    return runDialog(dialog, message, wParam, lParam, makePlain<Toolbar>);
}
