/*
 * Carries the Windows painting and scroll bar calls over to Qt widgets that keep their picture in
 * an image. paintWindow parks the pending region in shared state and sends WM_PAINT; BeginPaint
 * claims that region, clips to it and hands out a context on the image, which EndPaint gives back.
 * GetDC and ReleaseDC use the same pair of helpers, so nested contexts on one window share a
 * single painter. The scroll bar calls find a bar together with its stored state, change the state
 * and push it to the widget.
 */
#include <QPainter>
#include <QScrollBar>

#include <map>

#include "platform/qt/controls.h"
#include "platform/qt/device_context.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

// The window whose WM_PAINT is running and the part of its area that no BeginPaint has claimed
// yet.
struct PaintCycle {
    HWND hwnd = nullptr;
    QRegion region;
};

PaintCycle& activePaint() {
    static PaintCycle cycle;
    return cycle;
}

// Contexts handed out by GetDC and BeginPaint, with the window they draw on.
std::map<HDC, HWND>& windowDCs() {
    static std::map<HDC, HWND> dcs;
    return dcs;
}

// A context on the window's kept image. While one is out, further ones share its painter, so
// that a bar drawn from inside WM_PAINT or nested GetDC calls work.
HDC imageContext(WinWidget& surface) {
    QImage& image = surface.image();
    if (image.size() != surface.size()) {
        // A window 0 wide and 30 high gets an image of 1 by 30, because Qt cannot paint on an
        // empty image. The old picture is copied to the top left, so only newly gained area shows
        // the background.
        QImage fresh(surface.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        Window* w = find(surface.hwnd());
        fresh.fill(w ? classBackground(*w) : Qt::white);
        if (!image.isNull()) {
            QPainter p(&fresh);
            p.drawImage(0, 0, image);
        }
        image = fresh;
    }
    HDC hdc = nullptr;
    if (surface.imageDC && isValidDC(surface.imageDC)) {
        QPainter* shared = painterOf(surface.imageDC);
        // The save is undone in releaseImageContext, so clip or pen changes made through the
        // nested context do not reach the outer one. When no context results, it is undone at once
        // to keep the pairs matched.
        shared->save();
        hdc = createPainterDC(shared);
        if (!hdc)
            shared->restore();
    } else {
        surface.imageDC = nullptr;
        hdc = createDeviceDC(&image);
        surface.imageDC = hdc;
    }
    if (hdc) {
        ++surface.imageDCUses;
        windowDCs()[hdc] = surface.hwnd();
    }
    return hdc;
}

// Saved painter states form a stack, so nested contexts must come back in reverse order, the
// owning one last. The shared painter is fetched before the release and restored after it. With no
// surface left, only the context and its map entry go.
void releaseImageContext(WinWidget* surface, HDC hdc) {
    bool owner = surface && surface->imageDC == hdc;
    QPainter* shared =
        (!owner && surface && surface->imageDC) ? painterOf(surface->imageDC) : nullptr;
    releaseDC(hdc);
    if (shared)
        shared->restore();
    windowDCs().erase(hdc);
    if (!surface)
        return;
    --surface->imageDCUses;
    if (owner)
        surface->imageDC = nullptr;
    // The drawing went to the image, so the widget still has to repaint to show it.
    surface->update();
}

} // namespace

void paintWindow(WinWidget& widget) {
    HWND hwnd = widget.hwnd();
    // A WM_PAINT handler can set off the painting of another window, so the outer cycle is put
    // back at the end.
    PaintCycle previous = activePaint();
    activePaint() = PaintCycle{hwnd, widget.invalidRegion()};
    // The handler may destroy the window, hence the new lookup afterwards. If BeginPaint ran, the
    // parked region is empty by then, and area invalidated during the handler stays pending.
    SendMessage(hwnd, WM_PAINT, 0, 0);
    // A window procedure that did not paint leaves the area valid, as DefWindowProc would.
    if (find(hwnd))
        widget.validate(activePaint().region);
    activePaint() = previous;
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = find(hwnd);
    if (!w || !w->surface || !ps)
        return nullptr;
    WinWidget& surface = *w->surface;
    QRegion region = surface.invalidRegion();
    if (activePaint().hwnd == hwnd)
        region += activePaint().region;
    // Validated before any drawing, so that an InvalidateRect made while painting is not lost.
    surface.validate(region);
    if (activePaint().hwnd == hwnd)
        activePaint().region = QRegion();
    HDC hdc = imageContext(surface);
    if (!hdc)
        return nullptr;
    QPainter* painter = painterOf(hdc);
    painter->setClipRegion(region);
    QRect bounds = region.boundingRect();
    ps->hdc = hdc;
    // QRect's right and bottom lie inside the area, RECT's outside: left 10 and width 20 give
    // right() 29 and rcPaint.right 30.
    ps->rcPaint = RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
    ps->fErase = FALSE;
    if (surface.eraseNeeded()) {
        surface.clearErase();
        ps->fErase =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    }
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc)
        return FALSE;
    Window* w = find(hwnd);
    releaseImageContext(w ? w->surface.data() : nullptr, ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    ensureApplication();
    if (!hwnd)
        return createScreenDC();
    Window* w = find(hwnd);
    if (!w || !w->surface)
        return nullptr;
    return imageContext(*w->surface);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc)
        return 0;
    auto it = windowDCs().find(hdc);
    if (it == windowDCs().end()) {
        if (!isValidDC(hdc))
            return 0;
        releaseDC(hdc);
        return 1;
    }
    // The window noted at hand-out counts, not the one passed in. Screen contexts are not in the
    // map and took the branch above.
    Window* w = find(it->second);
    (void)hwnd;
    releaseImageContext(w ? w->surface.data() : nullptr, hdc);
    return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    if (!w->surface) {
        if (w->outer)
            w->outer->update();
        return TRUE;
    }
    // RECT {0, 0, 10, 5} becomes the corners (0, 0) and (9, 4), which is 10 by 5 for QRect.
    QRect area =
        rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1))
             : w->surface->rect();
    w->surface->invalidate(area, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = find(hwnd);
    if (!w || !w->surface)
        return FALSE;
    QRect area =
        rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1))
             : w->surface->rect();
    w->surface->validate(area);
    return TRUE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT*) {
    Window* w = find(hwnd);
    if (!w || !w->surface)
        return FALSE;
    QRect area = scroll ? QRect(QPoint(scroll->left, scroll->top),
                                QPoint(scroll->right - 1, scroll->bottom - 1))
                        : QRect();
    w->surface->scrollImage(dx, dy, area);
    return TRUE;
}

namespace {

struct BarRef {
    QScrollBar* bar = nullptr;
    ScrollState* state = nullptr;
    bool hidesWhenEmpty = false;
};

BarRef barOf(HWND hwnd, int which) {
    Window* w = find(hwnd);
    if (!w)
        return {};
    if (which == SB_CTL) {
        // A scroll bar control keeps its state in vscroll, whichever way it lies.
        auto* bar = qobject_cast<QScrollBar*>(w->outer.data());
        return bar ? BarRef{bar, &w->vscroll, false} : BarRef{};
    }
    if (which == SB_VERT)
        return BarRef{w->vbar, &w->vscroll, true};
    if (which == SB_HORZ)
        return BarRef{w->hbar, &w->hscroll, true};
    return {};
}

void apply(const BarRef& ref) {
    if (!ref.bar)
        return;
    setScrollBarState(ref.bar, *ref.state);
    // A window's own bar hides at a range of 0 to 0 and returns at 0 to 5; a control stays as it
    // is.
    if (ref.hidesWhenEmpty)
        ref.bar->setVisible(ref.state->max > ref.state->min);
}

} // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL) {
    BarRef ref = barOf(hwnd, bar);
    if (!ref.state)
        return 0;
    int previous = ref.state->pos;
    // std::clamp needs its upper limit at or above the lower, so a reversed range of 5 to 0 pins
    // the position to 5.
    ref.state->pos = std::clamp(pos, ref.state->min, std::max(ref.state->min, ref.state->max));
    apply(ref);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    BarRef ref = barOf(hwnd, bar);
    return ref.state ? ref.state->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL) {
    BarRef ref = barOf(hwnd, bar);
    if (!ref.state)
        return;
    ref.state->min = min;
    ref.state->max = max;
    ref.state->pos = std::clamp(ref.state->pos, min, std::max(min, max));
    apply(ref);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    BarRef ref = barOf(hwnd, bar);
    if (min)
        *min = ref.state ? ref.state->min : 0;
    if (max)
        *max = ref.state ? ref.state->max : 0;
}

} // namespace winsys
