/*
 * Keeps loaded cursors, the current cursor and the mouse capture in function-level statics shared
 * by the calls below. A mouse event enters at setCursorFor, which remembers the widget and sends
 * WM_SETCURSOR; a SetCursor call made in response then applies to that widget. An HCURSOR is the
 * address of a QCursor owned by the map, and entries are not removed here, so a handle stays
 * usable once given out.
 */
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/qt/device_context.h"
#include "platform/qt/window_system.h"

// Cursors and the mouse capture: a cursor is loaded once per library and name; SetCursor shows
// it on the widget the pointer is over.
namespace winsys::qt {

namespace {

std::map<std::pair<HINSTANCE, std::string>, std::unique_ptr<QCursor>>& cursors() {
    static std::map<std::pair<HINSTANCE, std::string>, std::unique_ptr<QCursor>> c;
    return c;
}

// A QPointer turns null when its widget is destroyed, so SetCursor cannot reach a deleted widget.
QPointer<QWidget>& cursorTarget() {
    static QPointer<QWidget> target;
    return target;
}

HCURSOR& currentCursor() {
    static HCURSOR c = nullptr;
    return c;
}

QPointer<QWidget>& captureWidget() {
    static QPointer<QWidget> w;
    return w;
}

} // namespace

void setCursorFor(Window& window, QWidget* widget, UINT mouseMessage) {
    if (!inputAllowed(window))
        return;
    // Has to come before the message, because a handler that calls SetCursor relies on this
    // target.
    cursorTarget() = widget;
    SendMessage(window.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(window.hwnd),
                MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(mouseMessage)));
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

HCURSOR LoadCursor(HINSTANCE library, const char* name) {
    ensureApplication();
    if (!name)
        return nullptr;
    // Integer ids and names share one map, so an id is turned into text: 32512 becomes "#32512".
    std::string key = IS_INTRESOURCE(name)
                          ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                          : std::string(name);
    auto& map = cursors();
    auto found = map.find({library, key});
    if (found != map.end())
        return reinterpret_cast<HCURSOR>(found->second.get());
    std::unique_ptr<QCursor> cursor;
    // With no library, an integer id selects one of Qt's built-in shapes; an id not listed returns
    // null and nothing is cached.
    if (!library && IS_INTRESOURCE(name)) {
        switch (reinterpret_cast<std::uintptr_t>(name)) {
        case 32512:
            cursor = std::make_unique<QCursor>(Qt::ArrowCursor);
            break;
        case 32513:
            cursor = std::make_unique<QCursor>(Qt::IBeamCursor);
            break;
        case 32514:
            cursor = std::make_unique<QCursor>(Qt::WaitCursor);
            break;
        case 32515:
            cursor = std::make_unique<QCursor>(Qt::CrossCursor);
            break;
        default:
            return nullptr;
        }
    } else {
        // The resource entry is needed beside the image because the hotspot comes from it.
        const ImageResource* res =
            IS_INTRESOURCE(name)
                ? findImage(library, ImageKind::Cursor,
                            static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)))
                : findImage(library, ImageKind::Cursor, name);
        if (!res)
            return nullptr;
        QImage image = resourceImage(library, ImageKind::Cursor, name, QSize());
        if (image.isNull())
            return nullptr;
        cursor = std::make_unique<QCursor>(QPixmap::fromImage(image), res->hotspotX, res->hotspotY);
    }
    // Taken before the move, which leaves the local pointer null. The QCursor itself stays at the
    // same address, so the handle remains correct.
    HCURSOR handle = reinterpret_cast<HCURSOR>(cursor.get());
    map[{library, key}] = std::move(cursor);
    return handle;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = currentCursor();
    currentCursor() = cursor;
    QWidget* target = cursorTarget();
    if (target && cursor) {
        // The handle is compared with the owned cursors and not dereferenced, so an unknown value
        // changes no widget, though it is still remembered as the current cursor.
        for (auto& [key, c] : cursors())
            if (reinterpret_cast<HCURSOR>(c.get()) == cursor) {
                target->setCursor(*c);
                break;
            }
    }
    return previous;
}

BOOL GetCursorPos(POINT* out) {
    if (!out)
        return FALSE;
    // QCursor::pos gives screen coordinates, not coordinates within a window.
    QPoint p = QCursor::pos();
    *out = POINT{p.x(), p.y()};
    return TRUE;
}

HWND SetCapture(HWND hwnd) {
    // Read before the capture moves, since the previous holder is the return value. If the new
    // window is not found or has no surface, the existing capture stays in place.
    Window* previous = windowOf(captureWidget());
    if (Window* w = find(hwnd); w && w->surface) {
        w->surface->grabMouse();
        captureWidget() = w->surface;
    }
    return previous ? previous->hwnd : nullptr;
}

void ReleaseCapture() {
    // The widget may have been destroyed while it held the capture; the pointer is then null and
    // there is nothing to release.
    if (captureWidget())
        captureWidget()->releaseMouse();
    captureWidget() = nullptr;
}

} // namespace winsys
