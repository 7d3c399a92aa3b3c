/*
 * Wraps a QScrollBar and forwards its actions to the parent as WM_VSCROLL or WM_HSCROLL, with the
 * direction fixed by the style at construction.
 */
#include "platform/qt/controls/control_kit.h"

#include <QScrollBar>

#include <algorithm>
#include <cstring>

#include "platform/qt/device_context.h"

namespace winsys::qt {

namespace {

class ScrollBarControl : public NativeControl {
public:
    ScrollBarControl(Window& w, QWidget* parent) : NativeControl(w.hwnd) {
        bar_ = new QScrollBar((w.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        UINT message = (w.style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        HWND hwnd = w.hwnd;
        // Captures the handle instead of the Window, so a scroll arriving after the window is gone
        // finds nothing and sends nothing. The position is cut to 16 bits to share lParam with the
        // handle.
        connectScrollBar(bar_, [hwnd, message](WPARAM code, int pos) {
            if (Window* self = find(hwnd))
                SendMessage(self->parent, message, code,
                            MAKELPARAM(static_cast<WORD>(pos), handleWord(hwnd)));
        });
        // Stores a starting position for connectScrollBar to restore before the program sets one.
        setScrollBarState(bar_, ScrollState{});
        watch(bar_);
    }
    QWidget* widget() const override { return bar_; }
    LRESULT handle(UINT, WPARAM, LPARAM, bool& handled) override {
        handled = false;
        return 0;
    }

private:
    QScrollBar* bar_;
};

} // namespace

std::unique_ptr<NativeControl> makeScrollBarControl(Window& window, QWidget* parent) {
    return std::make_unique<ScrollBarControl>(window, parent);
}

} // namespace winsys::qt
