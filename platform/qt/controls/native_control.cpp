/*
 * Holds what the native controls share: choosing the class that backs a window, routing window
 * messages to it, and reporting its events to the parent. Messages enter at controlWindowProc,
 * which offers them to the control's handle() before applying common text handling. Qt events
 * enter at eventFilter, and notifications leave through sendNotify or drawItem. Controls keep a
 * window handle and look the window up at each use, so an event arriving after the window has gone
 * is ignored. The scroll bar helpers let the program, not Qt, decide the thumb's position.
 */
#include "platform/qt/controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>

#include <algorithm>

#include "platform/qt/controls/control_kit.h"
#include "platform/qt/device_context.h"

namespace winsys::qt {

void NativeControl::watch(QWidget* widget) {
    widget->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and the cursor would
    // not be updated on plain movement.
    widget->setMouseTracking(true);
}

bool NativeControl::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (Window* w = find(hwnd_)) {
            // A dialog parent records which control last had the focus before the control's own
            // focusChanged runs.
            if (Window* dialog = find(w->parent); dialog && dialog->kind == Kind::Dialog) {
                dialog->lastFocus = hwnd_;
                focusMovedInDialog(*dialog, *w);
            }
        }
        focusChanged(true);
        break;
    case QEvent::FocusOut: {
        auto* focus = static_cast<QFocusEvent*>(event);
        // A combo box's list taking the focus is not the control losing it.
        if (focus->reason() != Qt::PopupFocusReason)
            focusChanged(false);
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (Window* w = find(hwnd_))
            setCursorFor(*w, static_cast<QWidget*>(watched), WM_MOUSEMOVE);
        break;
    default:
        break;
    }
    // Events are only observed; returning false lets the widget process them as usual.
    return false;
}

void NativeControl::notify(WORD code) {
    if (Window* w = find(hwnd_))
        sendNotify(*w, code);
}

void NativeControl::drawItem(QPainter* painter, UINT type, UINT item, UINT action, UINT state,
                             const QRect& rect, LONG_PTR data) {
    Window* w = find(hwnd_);
    if (!w)
        return;
    // The context borrows the delegate's painter, so it is valid only while the parent handles
    // WM_DRAWITEM. Releasing it afterwards restores the painter's state for Qt.
    HDC hdc = createPainterDC(painter);
    if (!hdc)
        return;
    DRAWITEMSTRUCT dis;
    dis.CtlType = type;
    dis.CtlID = static_cast<UINT>(w->id);
    dis.itemID = item;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = hwnd_;
    dis.hDC = hdc;
    // QRect's right and bottom are inclusive while RECT's are exclusive. A 100 by 16 row at the
    // origin has right 99 and bottom 15, which become 100 and 16.
    dis.rcItem = RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    dis.itemData = data;
    HWND parent = w->parent;
    SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
    releaseDC(hdc);
}

// Packs the message in the 16-bit layout: wParam holds the control's id, the low word of lParam
// its handle and the high word the notification code.
LRESULT sendNotify(Window& control, WORD code) {
    return SendMessage(control.parent, WM_COMMAND, static_cast<WPARAM>(control.id & 0xFFFF),
                       MAKELPARAM(handleWord(control.hwnd), code));
}

// Returns null for a class name not listed here; the comparison is case-sensitive.
std::unique_ptr<NativeControl> createNativeControl(Window& window, const std::string& className,
                                                   QWidget* parent) {
    std::unique_ptr<NativeControl> control;
    if (className == "BUTTON" || className == "BorBtn" || className == "BorCheck" ||
        className == "BorRadio")
        control = makeButtonControl(window, className, parent);
    else if (className == "EDIT")
        control = makeEditControl(window, parent);
    else if (className == "STATIC" || className == "BorStatic" || className == "BorShade")
        control = makeStaticControl(window, className, parent);
    else if (className == "LISTBOX")
        control = makeListBoxControl(window, parent);
    else if (className == "COMBOBOX")
        control = makeComboBoxControl(window, parent);
    else if (className == "SCROLLBAR")
        control = makeScrollBarControl(window, parent);
    // Without WS_TABSTOP the control leaves the Tab order but can still be focused by clicking. A
    // widget that refuses focus is left alone, since ClickFocus would make it focusable.
    if (control && !(window.style & WS_TABSTOP) && control->widget()->focusPolicy() != Qt::NoFocus)
        control->widget()->setFocusPolicy(Qt::ClickFocus);
    return control;
}

LRESULT controlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w || !w->control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    bool handled = false;
    LRESULT result = w->control->handle(message, wParam, lParam, handled);
    if (handled)
        return result;
    switch (message) {
    case WM_SETTEXT: {
        std::string text = textArg(lParam);
        // The title is updated along with the control because controlText reads the title, not the
        // widget.
        w->title = text;
        w->control->setText(text);
        return TRUE;
    }
    case WM_GETTEXT:
        return copyOut(w->control->text(), reinterpret_cast<char*>(lParam),
                       static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->control->text().size());
    // The Qt widget paints itself, so nothing is left to do here.
    case WM_PAINT:
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void connectScrollBar(QScrollBar* bar, std::function<void(WPARAM code, int pos)> send) {
    // Puts the slider back to the position last stored by setScrollBarState. It is read when
    // called, so a position the program sets while handling a message is kept.
    auto restore = [bar] { bar->setSliderPosition(bar->property("winsys.pos").toInt()); };
    // Qt emits this signal after moving the slider position but before changing the value, so
    // restoring here cancels Qt's own step. From 40, a page step sends SB_PAGEDOWN with 40; the
    // bar ends at 50 only if the program sets 50.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, send, restore](int action) {
        WPARAM code = SB_ENDSCROLL;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGEUP;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = SB_BOTTOM;
            break;
        case QAbstractSlider::SliderMove:
            // During a drag the thumb follows the mouse, so nothing is restored until the release.
            send(SB_THUMBTRACK, bar->sliderPosition());
            return;
        default:
            return;
        }
        send(code, bar->property("winsys.pos").toInt());
        send(SB_ENDSCROLL, 0);
        restore();
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, send, restore] {
        send(SB_THUMBPOSITION, bar->sliderPosition());
        send(SB_ENDSCROLL, 0);
        restore();
    });
}

void setScrollBarState(QScrollBar* bar, const ScrollState& state) {
    // Blocked so that a change made by the program does not come back as a scroll action from the
    // user.
    QSignalBlocker block(bar);
    // The range goes first because setValue clamps to the range in force. A maximum below the
    // minimum collapses the range to the minimum.
    bar->setRange(state.min, std::max(state.min, state.max));
    // A page is a tenth of the range but at least 1: 0 to 100 gives 10, and 0 to 5 would give 0
    // and is raised to 1.
    bar->setPageStep(std::max(1, (state.max - state.min) / 10));
    bar->setValue(state.pos);
    bar->setProperty("winsys.pos", state.pos);
}

ButtonRole buttonRole(const Window& control) {
    return control.control ? control.control->role() : ButtonRole::None;
}

void clickButton(Window& control) {
    if (control.control)
        control.control->click();
}

bool wantsReturn(const Window& control) {
    return control.control && control.control->wantsReturn();
}

// Unlike wantsReturn, this answers true for a window with no native control behind it.
bool wantsCharacters(const Window& control) {
    return !control.control || control.control->wantsCharacters();
}

std::string controlText(const Window& control) {
    return control.control && control.control->hidesMnemonic() ? std::string() : control.title;
}

void setLabelBuddy(Window& label, QWidget* buddy) {
    if (label.control)
        label.control->setBuddy(buddy);
}

} // namespace winsys::qt
