/*
 * Lets the user add icon files to the budget and delete the ones added before. Both menu commands
 * start in installIconCommands(): adding runs the common file dialog and hands the chosen path to
 * addUserIcon(), while deleting opens a modal list box over the budget's user icons. In that
 * dialog a line number doubles as a record position, so the list and the records must shrink
 * together.
 */
#include "main/dialogs/icon_dialogs.h"

#include <cstring>
#include <memory>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/message_table.h"
#include "main/document/program_state.h"
#include "main/document/user_icon.h"
#include "main/document/user_icons.h"
#include "main/shell/shell_state.h"
#include "platform/gui/commdlg.h"

using namespace winsys;
using namespace icon_ids;

namespace {

constexpr int kHelpContext = help_contexts::dialogTopic("VARNOLT_ICON_SELECT");
constexpr int kButtons[] = {kDelete, kDone, kHelpButton};
// nFilterIndex counts from 1, so this picks the fifth pair of the filter text.
constexpr int kIconFilter = 5;
constexpr std::size_t kPathBuffer = 4096;

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

// The user icons, to delete.
struct IconListDialog final : ProgramDialog {
    explicit IconListDialog(HWND hwnd) : ProgramDialog(hwnd), lines(&dialog, kIcons) {}
    DialogTraits traits() const override { return kTraits; }

    bool open() override {
        lines.fill(budget().userIcons, 0);
        return true;
    }

    bool command(int id, WORD, HWND control) override {
        switch (id) {
        case kDelete:
            deleteSelected();
            return true;
        case kIcons:
            // The list shares its id with Cancel: Esc comes without a control.
            if (!control)
                EndDialog(hwnd(), 0);
            return true;
        case kDone:
            EndDialog(hwnd(), 0);
            return true;
        default:
            return false;
        }
    }

    void deleteSelected() {
        const int index = lines.selectedIndex();
        if (index < 0)
            return;
        // Lines are in list order, so the line's position is the record's.
        if (deleteUserIcon(index))
            lines.remove(index);
    }

    RecordListControl lines;
};

} // namespace

bool addIcons(HWND owner) {
    // The buffer works both ways: the pattern is what the file dialog starts with, and the chosen
    // path overwrites it.
    char path[kPathBuffer] = "*.ICO";
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = shell().resources;
    ofn.lpstrFilter = messages().text(msg::kFileFilters);
    ofn.nFilterIndex = kIconFilter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = messages().text(msg::kSelectIconFile);
    ofn.lpstrDefExt = "ICO";
    // The file must exist, so a mistyped name is turned down inside the file dialog and never
    // reaches addUserIcon().
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&ofn))
        return false;
    // The budget keeps at most 79 characters of the path; a longer one could never be found
    // again, so it is refused rather than cut.
    if (std::strlen(path) >= static_cast<std::size_t>(UserIcon::kPathSize)) {
        showMessage(msg::kUnableToLocate, MB_OK | MB_ICONEXCLAMATION,
                    {static_cast<const char*>(path)});
        return false;
    }
    return addUserIcon(path);
}

BOOL ICONDELETE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makePlain<IconListDialog>);
}

void installIconCommands() {
    // The frame window is looked up when the command runs, not when it is installed.
    shell().commands[cmd::kAddIcons] = [](FrameWindow&, int) { addIcons(frame().window); };
    shell().commands[cmd::kDeleteIcons] = [](FrameWindow&, int) {
        DialogBox(shell().resources, "VARNOLT_ICON_SELECT", frame().window, ICONDELETE);
    };
}
