#pragma once

#include <cstdint>
#include <memory>

#include "main/dialogs/dialog_base.h"
#include "platform/gui/dialog.h"
#include "platform/gui/window.h"

// The procedure of the transaction dialogs. `make` builds the dialog's object from its
// creation parameter (null ends the dialog with Cancel); the object answers `opened()` once
// its wrappers are made, `command(id, code)` and `drawItem(item)` with whether it handled
// them; the rest is the pattern every dialog shares.
template <class T, class Make>
winsys::BOOL runDialogProcedure(DialogStates<T>& open, winsys::HWND hdlg, winsys::UINT message,
                                winsys::WPARAM wParam, winsys::LPARAM lParam,
                                const DialogTraits& traits, Make make) {
    if (message == winsys::WM_INITDIALOG) {
        std::unique_ptr<T> object = make(hdlg, lParam);
        if (!object) {
            winsys::EndDialog(hdlg, 0);
            return winsys::TRUE;
        }
        open.add(hdlg, std::move(object))->opened();
        return winsys::TRUE;
    }
    T* dialog = open.find(hdlg);
    if (!dialog)
        return winsys::FALSE;
    switch (message) {
    case winsys::WM_DESTROY:
        open.drop(hdlg);
        return winsys::FALSE;
    case winsys::WM_COMMAND: {
        // The notification travels in the high word of lParam, beside the control's handle.
        const auto packed = static_cast<std::uintptr_t>(lParam);
        return dialog->command(winsys::LOWORD(wParam), winsys::HIWORD(packed)) ? winsys::TRUE
                                                                               : winsys::FALSE;
    }
    case winsys::WM_DRAWITEM:
        if (dialog->drawItem(*reinterpret_cast<const winsys::DRAWITEMSTRUCT*>(lParam)))
            return winsys::TRUE;
        break;
    default:
        break;
    }
    return handleCommonMessage(hdlg, message, wParam, lParam, traits) ? winsys::TRUE
                                                                      : winsys::FALSE;
}
