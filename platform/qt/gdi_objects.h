#pragma once

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPen>

#include <cstdint>
#include <memory>

#include "platform/gui/gdi.h"

// The drawing objects behind GDI handles. Handles are numbers handed out from one table, never
// addresses, so a handle kept after DeleteObject is refused instead of reaching freed memory
// or, worse, a newer object at the same address.
namespace winsys::qt::gdi {

class DeviceContext;

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    ObjectKind kind;
    bool stock = false;
    int selections = 0; // how many contexts have it selected
};

struct Pen final : GdiObject {
    Pen() : GdiObject(ObjectKind::Pen) {}
    int style = PS_SOLID;
    int width = 0; // logical units; 0 is one device pixel whatever the mapping
    COLORREF color = 0;
};

struct Brush final : GdiObject {
    Brush() : GdiObject(ObjectKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
};

struct Font final : GdiObject {
    Font() : GdiObject(ObjectKind::Font) {}
    LOGFONT logFont;
    // A stock or shared font that follows a Qt font rather than a LOGFONT size.
    bool hasQtFont = false;
    QFont qtFont;
};

struct Bitmap final : GdiObject {
    Bitmap() : GdiObject(ObjectKind::Bitmap) {}
    QImage image; // always Format_RGB32
    bool monochrome = false;
    DeviceContext* selectedInto = nullptr;
};

struct Region final : GdiObject {
    Region() : GdiObject(ObjectKind::Region) {}
    QPainterPath path; // closed, in the coordinates the region was made with
};

struct Icon {
    QImage image; // ARGB32, top row first
    QSize size;   // what DrawIcon covers, in logical units
};

// Registers an object and returns its handle value.
std::uintptr_t addObject(std::unique_ptr<GdiObject> object);
// The live object of a handle, or null.
GdiObject* object(const void* handle);
template <typename T>
T* objectAs(const void* handle, ObjectKind kind) {
    GdiObject* o = object(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline Pen* penOf(HPEN h) {
    return objectAs<Pen>(h, ObjectKind::Pen);
}
inline Brush* brushOf(HBRUSH h) {
    return objectAs<Brush>(h, ObjectKind::Brush);
}
inline Font* fontObjectOf(HFONT h) {
    return objectAs<Font>(h, ObjectKind::Font);
}
inline Bitmap* bitmapOf(HBITMAP h) {
    return objectAs<Bitmap>(h, ObjectKind::Bitmap);
}
inline Region* regionOf(HRGN h) {
    return objectAs<Region>(h, ObjectKind::Region);
}

template <typename H>
H handleFrom(std::uintptr_t value) {
    return reinterpret_cast<H>(value);
}

Icon* iconObject(HICON icon);

// The objects a new context starts with.
HPEN defaultPen();
HBRUSH defaultBrush();
HFONT defaultFont();

// A Qt font for a font object at a device resolution, with its character height given in
// device pixels (`pixelHeight`; the LOGFONT height after the mapping, 0 for the default).
QFont realizeFont(const Font* font, int dpiY, double pixelHeight);

QColor colorOf(COLORREF color);

// A 1 x 1 monochrome bitmap: what a memory context holds before the program selects one.
HBITMAP makeDefaultBitmap();

} // namespace winsys::qt::gdi
