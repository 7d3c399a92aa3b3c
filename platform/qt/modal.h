#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/gui/window.h"

class QDialog;

// Modal windows nest as they did on Windows: each new one (a dialog, a message box, a common
// dialog) is owned by the innermost modal window already running, or by its owner's top-level
// window when none runs. That window takes no input until the new one ends, and then gets the
// input back with its focus where it was.
namespace winsys::qt {

// The widget a new modal window is made a child of.
QWidget* modalParent(HWND owner);

// One modal window for the time it runs. `hwnd` is the program's dialog, or null for one of
// Qt's own windows.
class ModalRun {
public:
    ModalRun(HWND owner, QWidget* window, HWND hwnd);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

private:
    QPointer<QWidget> ownerWidget_;
    HWND ownerHwnd_ = nullptr;
    bool reenable_ = false;
};

// Shows one of Qt's own dialogs (message box, file, font or printer chooser) modally over the
// innermost modal window and runs the program's messages (timers, posted commands) until it
// ends; returns its result. The dialog must have been made with `modalParent(owner)`.
int runModal(QDialog& dialog, HWND owner);

// One turn of a modal loop: a message of the program's queue, or else Qt's events.
void pumpOnce();
bool quitPending();

// Runs the program's messages and Qt's events until `running` turns false or the program is
// ending.
template <class Condition>
void pumpWhile(Condition running) {
    while (running() && !quitPending())
        pumpOnce();
}

} // namespace winsys::qt
