#include "main/dialogs/icon_dialogs.h"

#include <cstring>
#include <memory>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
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

constexpr int kHelpContext = 67;
constexpr int kButtons[] = {kDelete, kDone, kHelpButton};
constexpr int kFilterList = 5;
constexpr int kIconFilter = 5;
constexpr int kChooseTitle = 217;
constexpr std::size_t kPathBuffer = 4096;

struct IconListState {
    std::unique_ptr<WinDialog> dialog;
    std::unique_ptr<RecordListControl> lines;
};

DialogStates<IconListState>& states() {
    static DialogStates<IconListState> open;
    return open;
}

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

void deleteSelected(IconListState& state) {
    const int index = state.lines->selectedIndex();
    if (index < 0)
        return;
    // Lines are in list order, so the line's position is the record's.
    if (deleteUserIcon(index))
        state.lines->remove(index);
}

bool openIconList(HWND, IconListState& state, LPARAM) {
    state.lines = std::make_unique<RecordListControl>(state.dialog.get(), kIcons);
    state.lines->fill(budget().userIcons, 0);
    return true;
}

void iconListCommand(HWND dialog, IconListState& state, int id, WORD, HWND control) {
    switch (id) {
    case kDelete:
        deleteSelected(state);
        return;
    case kIcons:
        // The list shares its id with Cancel: Esc comes without a control.
        if (!control)
            EndDialog(dialog, 0);
        return;
    case kDone:
        EndDialog(dialog, 0);
        return;
    case kHelpButton:
        showDialogHelp(dialog, kHelpContext);
        return;
    default:
        return;
    }
}

} // namespace

bool addIcons(HWND owner) {
    char path[kPathBuffer] = "*.ICO";
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = shell().resources;
    ofn.lpstrFilter = messages().text(kFilterList);
    ofn.nFilterIndex = kIconFilter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = messages().text(kChooseTitle);
    ofn.lpstrDefExt = "ICO";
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
    static constexpr DialogHandlers<IconListState> kHandlers = {
        openIconList, iconListCommand, [](const IconListState&) { return kTraits; }};
    return dispatchDialog(states(), kHandlers, dialog, message, wParam, lParam);
}

void installIconCommands() {
    shell().commands[70] = [](FrameWindow&, int) { addIcons(frame().window); };
    shell().commands[71] = [](FrameWindow&, int) {
        DialogBox(shell().resources, "VARNOLT_ICON_SELECT", frame().window, ICONDELETE);
    };
}
