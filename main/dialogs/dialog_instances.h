#pragma once

#include <cstdint>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "main/dialogs/dialog_base.h"
#include "platform/gui/dialog.h"
#include "platform/gui/window.h"

// The objects behind the open dialogs of one procedure. Dialog windows carry no extra bytes to
// bind an object to, and the same dialog can be open twice at once (a transaction opened from
// a selection list that an account dialog opened from a transaction dialog), so each procedure
// finds its object by the dialog's handle.
template <class T>
class DialogInstances {
public:
    T* add(winsys::HWND dialog, std::unique_ptr<T> object) {
        remove(dialog);
        T* raw = object.get();
        open_.emplace_back(dialog, std::move(object));
        return raw;
    }
    T* find(winsys::HWND dialog) const {
        for (const auto& [hwnd, object] : open_)
            if (hwnd == dialog)
                return object.get();
        return nullptr;
    }
    void remove(winsys::HWND dialog) {
        std::erase_if(open_, [dialog](const auto& entry) { return entry.first == dialog; });
    }
    // The dialog opened last that is still open (tests reach a nested modal dialog by it).
    winsys::HWND newest() const { return open_.empty() ? nullptr : open_.back().first; }

private:
    std::vector<std::pair<winsys::HWND, std::unique_ptr<T>>> open_;
};

// The procedure of the transaction dialogs. `make` builds the dialog's object from its
// creation parameter (null ends the dialog with Cancel); the object answers `opened()` once
// its wrappers are made, `command(id, code)` and `drawItem(item)` with whether it handled
// them; the rest is the pattern every dialog shares.
template <class T, class Make>
winsys::BOOL runDialogProcedure(DialogInstances<T>& open, winsys::HWND hdlg, winsys::UINT message,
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
        open.remove(hdlg);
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
