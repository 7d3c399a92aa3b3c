#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "platform/gui/dialog.h"
#include "platform/gui/window.h"

// Every dialog of the program runs on this engine. A dialog is an object made from the
// dialog's creation parameter when the dialog starts and destroyed with its window; the engine
// answers what all dialogs share from the dialog's traits (owner-drawn record lines, measured
// even before the dialog starts; the cursor; F1; Help; Cancel) and hands the dialog its own
// commands.
class ProgramDialog {
public:
    explicit ProgramDialog(winsys::HWND hwnd) : dialog(hwnd) {}
    virtual ~ProgramDialog() = default;
    ProgramDialog(const ProgramDialog&) = delete;
    ProgramDialog& operator=(const ProgramDialog&) = delete;

    winsys::HWND hwnd() const { return dialog.hwnd; }

    virtual DialogTraits traits() const = 0;
    // The dialog starts: its controls are filled. False ends it with 0.
    virtual bool open() { return true; }
    // A control's command; `control` is null for a key or the close box. False leaves it to
    // the engine: Cancel ends the dialog with 0 and Help shows the dialog's page.
    virtual bool command(int id, winsys::WORD code, winsys::HWND control) = 0;
    virtual bool drawItem(const winsys::DRAWITEMSTRUCT&) { return false; }
    // Any other message the dialog answers itself.
    virtual bool message(winsys::UINT, winsys::WPARAM, winsys::LPARAM) { return false; }

    // KAVREL's wrapper of the dialog window, which the control wrappers refer to.
    WinDialog dialog;
};

// The dialogs open now, in the order they opened: a dialog can open another, even one of its
// own kind (a selection list from a dialog a selection list opened).
class OpenDialogs {
public:
    ProgramDialog* add(std::unique_ptr<ProgramDialog> dialog);
    ProgramDialog* find(winsys::HWND hwnd) const;
    void drop(winsys::HWND hwnd);

    // The dialog of kind `T` opened last that is still open.
    template <class T>
    T* newest() const {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if (auto* dialog = dynamic_cast<T*>(it->get()))
                return dialog;
        return nullptr;
    }
    template <class T>
    winsys::HWND newestWindow() const {
        const T* dialog = newest<T>();
        return dialog ? dialog->hwnd() : nullptr;
    }

private:
    std::vector<std::unique_ptr<ProgramDialog>> open_;
};

OpenDialogs& openDialogs();

// Makes a dialog's object from its creation parameter; null ends the dialog with 0.
using DialogFactory = std::unique_ptr<ProgramDialog> (*)(winsys::HWND, winsys::LPARAM);

// The one dialog procedure: each dialog's exported procedure passes its messages here with
// the factory of its object.
winsys::BOOL runDialog(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                       winsys::LPARAM lParam, DialogFactory make);

// The factory of a dialog whose object is made from the dialog window and its creation
// parameter, a pointer to `Parameter`; a null parameter ends the dialog.
template <class T, class Parameter>
std::unique_ptr<ProgramDialog> makeWithParameter(winsys::HWND hwnd, winsys::LPARAM parameter) {
    auto* value = reinterpret_cast<Parameter*>(parameter);
    if (!value)
        return nullptr;
    return std::make_unique<T>(hwnd, *value);
}

// The factory of a dialog that needs nothing but its window.
template <class T>
std::unique_ptr<ProgramDialog> makePlain(winsys::HWND hwnd, winsys::LPARAM) {
    return std::make_unique<T>(hwnd);
}

// OK and the Memorize button `memorizeId` of a settings dialog: both take the dialog's values,
// Memorize to keep them in the budget too. False for another command.
template <class Accept>
bool acceptOrMemorize(int id, int memorizeId, Accept&& accept) {
    if (id != winsys::IDOK && id != memorizeId)
        return false;
    accept(id == memorizeId);
    return true;
}
