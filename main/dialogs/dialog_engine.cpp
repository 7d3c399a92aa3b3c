/*
 * Connects dialog windows to the objects that answer for them. runDialog() creates the object at
 * WM_INITDIALOG, looks it up by window handle for later messages, and destroys it at WM_DESTROY.
 * The dialog's own handlers get the first chance at a message, and the shared handling takes what
 * they decline. OpenDialogs owns the objects, so pointers from find() are valid only until drop().
 */
#include "main/dialogs/dialog_engine.h"

#include <algorithm>
#include <cstdint>

#include "main/document/program_state.h"

using namespace winsys;

ProgramDialog* OpenDialogs::add(std::unique_ptr<ProgramDialog> dialog) {
    // Clears a leftover entry for the same handle, so that find(), which returns the first match,
    // cannot reach an old object.
    drop(dialog->hwnd());
    open_.push_back(std::move(dialog));
    return open_.back().get();
}

ProgramDialog* OpenDialogs::find(HWND hwnd) const {
    for (const auto& dialog : open_)
        if (dialog->hwnd() == hwnd)
            return dialog.get();
    return nullptr;
}

void OpenDialogs::drop(HWND hwnd) {
    // Taken out of the list before it is destroyed, in case its destructor looks for it.
    auto it = std::find_if(open_.begin(), open_.end(),
                           [hwnd](const auto& dialog) { return dialog->hwnd() == hwnd; });
    if (it == open_.end())
        return;
    std::unique_ptr<ProgramDialog> gone = std::move(*it);
    open_.erase(it);
}

OpenDialogs& openDialogs() {
    return programPart<OpenDialogs>();
}

namespace {

BOOL start(HWND hwnd, LPARAM parameter, DialogFactory make) {
    std::unique_ptr<ProgramDialog> made = make(hwnd, parameter);
    if (!made) {
        EndDialog(hwnd, 0);
        return TRUE;
    }
    // Registered before open() runs, because filling controls can send messages back to this
    // window and runDialog() must already find the object.
    ProgramDialog* dialog = openDialogs().add(std::move(made));
    // The object outlives a failed open(): ending the dialog leads to WM_DESTROY, which drops it.
    if (!dialog->open())
        EndDialog(hwnd, 0);
    return TRUE;
}

bool command(ProgramDialog& dialog, WPARAM wParam, LPARAM lParam) {
    // The notification travels in the high word of lParam, beside the control's handle.
    const auto packed = static_cast<std::uintptr_t>(lParam);
    const int id = LOWORD(wParam);
    // The dialog goes first, so it can replace the standard Cancel or Help by returning true.
    if (dialog.command(id, HIWORD(packed), hwndFromWord(LOWORD(packed))))
        return true;
    switch (id) {
    case IDCANCEL:
        EndDialog(dialog.hwnd(), 0);
        return true;
    case kHelpButton:
        showDialogHelp(dialog.hwnd(), dialog.traits().helpContext);
        return true;
    default:
        return false;
    }
}

} // namespace

BOOL runDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DialogFactory make) {
    // Owner-drawn lists are measured while the dialog is being made, before it starts.
    if (message == WM_MEASUREITEM)
        return handleCommonMessage(hwnd, message, wParam, lParam, DialogTraits{});
    if (message == WM_INITDIALOG)
        return start(hwnd, lParam, make);
    // Messages that arrive before WM_INITDIALOG or after WM_DESTROY find no object and get the
    // default handling.
    ProgramDialog* dialog = openDialogs().find(hwnd);
    if (!dialog)
        return FALSE;
    switch (message) {
    case WM_DESTROY:
        // The object is gone after this call, so the function returns at once and does not touch
        // the pointer again.
        openDialogs().drop(hwnd);
        return FALSE;
    case WM_COMMAND:
        return command(*dialog, wParam, lParam) ? TRUE : FALSE;
    case WM_DRAWITEM:
        if (dialog->drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    default:
        if (dialog->message(message, wParam, lParam))
            return TRUE;
        break;
    }
    return handleCommonMessage(hwnd, message, wParam, lParam, dialog->traits()) ? TRUE : FALSE;
}
