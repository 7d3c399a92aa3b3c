#include "platform/qt/modal.h"

#include <QApplication>
#include <QDialog>

#include <vector>

#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

struct RunningModal {
    QPointer<QWidget> widget;
    HWND hwnd;
};

std::vector<RunningModal>& running() {
    static std::vector<RunningModal> stack;
    return stack;
}

// The innermost modal window that is still on the screen.
const RunningModal* innermost() {
    auto& stack = running();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->widget && it->widget->isVisible())
            return &*it;
    return nullptr;
}

} // namespace

QWidget* modalParent(HWND owner) {
    ensureApplication();
    if (const RunningModal* top = innermost())
        return top->widget;
    if (Window* w = find(owner); w && topLevelOf(*w)->outer)
        return topLevelOf(*w)->outer;
    return QApplication::activeWindow();
}

ModalRun::ModalRun(HWND owner, QWidget* window, HWND hwnd) {
    if (const RunningModal* running = innermost()) {
        ownerWidget_ = running->widget;
        ownerHwnd_ = running->hwnd;
    } else if (Window* w = find(owner)) {
        Window* top = topLevelOf(*w);
        ownerWidget_ = top->outer;
        ownerHwnd_ = top->hwnd;
    }
    // Disabled only for the program: the new window, which Qt makes a child of it, must stay
    // enabled.
    reenable_ = ownerHwnd_ && IsWindowEnabled(ownerHwnd_);
    if (reenable_)
        EnableWindow(ownerHwnd_, FALSE);
    if (window) {
        if (window->parentWidget() != ownerWidget_.data())
            window->setParent(ownerWidget_, window->windowFlags());
        // The window manager and Qt keep the owner chain from taking input as well.
        window->setWindowModality(Qt::WindowModal);
    }
    running().push_back(RunningModal{window, hwnd});
}

ModalRun::~ModalRun() {
    running().pop_back();
    if (reenable_ && find(ownerHwnd_))
        EnableWindow(ownerHwnd_, TRUE);
    if (ownerHwnd_ && find(ownerHwnd_))
        SetActiveWindow(ownerHwnd_);
    else if (ownerWidget_ && ownerWidget_->isVisible())
        ownerWidget_->activateWindow();
}

int runModal(QDialog& dialog, HWND owner) {
    ModalRun run(owner, &dialog, nullptr);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    pumpWhile([&dialog] { return dialog.isVisible(); });
    // The program ending closes the dialog as Cancel would.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

} // namespace winsys::qt
