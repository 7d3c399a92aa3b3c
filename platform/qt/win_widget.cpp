/*
 * Turns Qt's events on a window's client area into window messages, and keeps what the program
 * paints in an off-screen image. Invalid areas collect in a region; the next paint event has
 * paintWindow deal with them and then copies the image to the screen. Input handlers send their
 * messages directly to the window procedure, which may destroy the window, so the handle is looked
 * up again where it matters.
 */
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

WPARAM mouseKeys(const QMouseEvent* event) {
    WPARAM keys = 0;
    if (event->buttons() & Qt::LeftButton)
        keys |= 0x0001; // MK_LBUTTON
    if (event->buttons() & Qt::RightButton)
        keys |= 0x0002; // MK_RBUTTON
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= 0x0004; // MK_SHIFT
    if (event->modifiers() & Qt::ControlModifier)
        keys |= 0x0008; // MK_CONTROL
    return keys;
}

} // namespace

WinWidget::WinWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    tagWidget(this, hwnd);
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent covers the widget from the image, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Regions add up until validate takes them away, and a request to erase is not undone by a later
// call without one.
void WinWidget::invalidate(const QRegion& region, bool erase) {
    invalid_ += region.intersected(rect());
    erase_ = erase_ || erase;
    update(region.boundingRect());
}

void WinWidget::validate(const QRegion& region) {
    invalid_ -= region;
}

// Moves the pixels inside the area and invalidates the strip they leave. For an area 100 rows high
// and dy of -10, the moved part covers rows 0 to 89, so rows 90 to 99 are exposed. A null area
// means the whole image.
void WinWidget::scrollImage(int dx, int dy, const QRect& area) {
    if (image_.isNull())
        return;
    QRect source = area.isNull() ? image_.rect() : area.intersected(image_.rect());
    // Source and target overlap, so the pixels are drawn from a copy.
    QImage copy = image_.copy(source);
    {
        QPainter painter(&image_);
        painter.setClipRect(source);
        painter.drawImage(source.topLeft() + QPoint(dx, dy), copy);
    }
    QRegion exposed(source);
    exposed -= QRegion(source.translated(dx, dy)).intersected(QRegion(source));
    invalidate(exposed, true);
    update(source);
}

void WinWidget::paintEvent(QPaintEvent*) {
    // A new size gets a new image that keeps the old picture in its top left corner, over the
    // class background, and the whole client area is due for painting again.
    if (image_.size() != size()) {
        QImage fresh(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        Window* w = qt::find(hwnd_);
        fresh.fill(w ? classBackground(*w) : palette().color(QPalette::Window));
        if (!image_.isNull()) {
            QPainter painter(&fresh);
            painter.drawImage(0, 0, image_);
        }
        image_ = fresh;
        invalid_ = QRegion(rect());
        erase_ = true;
    }
    if (!invalid_.isEmpty())
        paintWindow(*this);
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void WinWidget::resizeEvent(QResizeEvent*) {
    invalidate(rect(), true);
    if (Window* w = qt::find(hwnd_)) {
        WPARAM kind = SIZE_RESTORED;
        // An MDI child's state is held by its sub-window, that of other windows by the top-level
        // widget.
        QWidget* top = w->subWindow ? static_cast<QWidget*>(w->subWindow.data()) : window();
        if (top->isMinimized())
            kind = SIZE_MINIMIZED;
        else if (top->isMaximized())
            kind = SIZE_MAXIMIZED;
        SendMessage(hwnd_, WM_SIZE, kind,
                    MAKELPARAM(static_cast<WORD>(width()), static_cast<WORD>(height())));
    }
}

void WinWidget::moveEvent(QMoveEvent*) {
    Window* w = qt::find(hwnd_);
    if (!w || !(w->style & WS_CHILD))
        return;
    // A child reports its client area's place in its parent's client area.
    QWidget* host = w->subWindow ? w->subWindow->parentWidget() : nullptr;
    if (!host)
        if (Window* parent = qt::find(w->parent))
            host = childHost(*parent);
    // Both points are taken relative to the same top-level widget and subtracted: a surface at
    // (50, 70) with its host at (10, 30) reports (40, 40).
    QPoint at =
        host ? mapTo(host->window(), QPoint(0, 0)) - host->mapTo(host->window(), QPoint(0, 0))
             : pos();
    SendMessage(hwnd_, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
}

void WinWidget::showEvent(QShowEvent*) {
    invalidate(rect(), true);
}

void WinWidget::sendMouse(UINT message, QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    SendMessage(hwnd_, message, mouseKeys(event),
                MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
}

void WinWidget::mousePressEvent(QMouseEvent* event) {
    // A click on a dialog's own surface leaves the focus with the control that has it.
    if (Window* w = qt::find(hwnd_); w && w->kind != Kind::Dialog)
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        sendMouse(WM_LBUTTONDOWN, event);
    else if (event->button() == Qt::RightButton)
        sendMouse(WM_RBUTTONDOWN, event);
}

void WinWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        sendMouse(WM_LBUTTONUP, event);
    else if (event->button() == Qt::RightButton)
        sendMouse(WM_RBUTTONUP, event);
}

void WinWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Classes without CS_DBLCLKS see a second press instead, as on Windows.
    bool doubles = !property("winsys.noDoubleClicks").toBool();
    if (event->button() == Qt::LeftButton)
        sendMouse(doubles ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, event);
    else if (event->button() == Qt::RightButton)
        sendMouse(doubles ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, event);
}

void WinWidget::wheelEvent(QWheelEvent* event) {
    Window* w = qt::find(hwnd_);
    if (!w) {
        event->ignore();
        return;
    }
    // A notch of the wheel moves as three clicks on the scroll bar's arrow, the way the
    // desktop scrolls; Shift, or a sideways wheel, scrolls across.
    const QPoint delta = event->angleDelta();
    const bool across = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = across ? w->hbar.data() : w->vbar.data();
    if (!bar || !bar->isVisible()) {
        event->ignore();
        return;
    }
    // Fine-grained wheels send parts of a notch, which are saved up: half a notch sends nothing,
    // and the next half completes it. The division rounds towards zero, so both directions behave
    // alike.
    wheelRest_ += delta.x() != 0 ? delta.x() : delta.y();
    const int notches = wheelRest_ / kWheelNotch;
    wheelRest_ -= notches * kWheelNotch;
    const UINT message = across ? WM_HSCROLL : WM_VSCROLL;
    const WPARAM code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    // The handler may destroy the window, so the handle is checked before each message.
    for (int i = 0; i < std::abs(notches) * kWheelLines && qt::find(hwnd_); ++i)
        SendMessage(hwnd_, message, code, 0);
    if (notches != 0 && qt::find(hwnd_))
        SendMessage(hwnd_, message, SB_ENDSCROLL, 0);
    event->accept();
}

void WinWidget::mouseMoveEvent(QMouseEvent* event) {
    if (Window* w = qt::find(hwnd_))
        setCursorFor(*w, this, WM_MOUSEMOVE);
    sendMouse(WM_MOUSEMOVE, event);
}

void WinWidget::enterEvent(QEnterEvent*) {
    if (Window* w = qt::find(hwnd_))
        setCursorFor(*w, this, WM_MOUSEMOVE);
}

void WinWidget::keyPressEvent(QKeyEvent* event) {
    // Reached only when no message loop runs (the loop takes keys through its queue).
    int vk = keyToVirtualKey(event->key());
    if (vk == 0)
        return;
    bool alt = event->modifiers() & Qt::AltModifier;
    SendMessage(hwnd_, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    QString text = event->text();
    if (!text.isEmpty() && text[0].isPrint()) {
        // The cast through unsigned char below keeps bytes from 0x80 up from turning into huge
        // values by sign extension.
        std::string bytes = fromQt(text.left(1));
        SendMessage(hwnd_, alt ? WM_SYSCHAR : WM_CHAR,
                    static_cast<WPARAM>(static_cast<unsigned char>(bytes[0])), 1);
    }
}

void WinWidget::keyReleaseEvent(QKeyEvent* event) {
    int vk = keyToVirtualKey(event->key());
    if (vk == 0)
        return;
    bool alt = event->modifiers() & Qt::AltModifier;
    // On Windows a key-up carries bits 30 and 31 set, for a key that was down and is being
    // released, and a repeat count of 1.
    SendMessage(hwnd_, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk),
                static_cast<LPARAM>(0xC0000001u));
}

void WinWidget::focusInEvent(QFocusEvent*) {
    SendMessage(hwnd_, WM_SETFOCUS, 0, 0);
}

void WinWidget::focusOutEvent(QFocusEvent*) {
    SendMessage(hwnd_, WM_KILLFOCUS, 0, 0);
}

} // namespace winsys::qt
