/*
 * Keeps a table of device contexts keyed by HDC and lets GDI-style calls draw through Qt painters.
 * The create functions fill in a DeviceContext and pass it to addContext, which selects the
 * default objects and issues the handle; later calls look the context up again through contextOf.
 * Drawing code takes a PainterScope, which asks the context for its painter and resets it to
 * device space, while the mapping functions turn logical coordinates into pixels beforehand.
 * Selections are counted on the objects themselves, so changes to the pen, brush, font and bitmap
 * slots must go through SelectObject. A memory context has to be flushed before its bitmap is
 * swapped or its pixels are read, because its painter stays open between drawing calls.
 */
#include "platform/qt/gdi_dc.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/immortal.h"
#include "platform/qt/gdi_objects.h"

namespace winsys::qt::gdi {
namespace {

// Handles are plain keys, not pointers. The counter only moves up, by 0x10 before each use, so the
// first handle is 0x8010 and a released one is not handed out again; a stale HDC simply finds
// nothing.
struct ContextTable {
    std::map<std::uintptr_t, std::unique_ptr<DeviceContext>> contexts;
    std::uintptr_t next = 0x8000;
};

ContextTable& contextTable() {
    static Immortal<ContextTable> t;
    return *t;
}

QSize screenSize() {
    if (QGuiApplication::instance()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->size();
    }
    // Without an application object or a primary screen there is nothing to ask, so contexts still
    // get a usable size.
    return {1024, 768};
}

// Made on first use and then shared by the memory contexts. The stock flag exempts it from the
// rule in SelectObject that a bitmap belongs to one context at a time.
HBITMAP stockBitmap() {
    static HBITMAP bitmap = [] {
        HBITMAP made = makeDefaultBitmap();
        object(made)->stock = true;
        return made;
    }();
    return bitmap;
}

int roundToInt(double v) {
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and mirrored axes round
    // symmetrically.
    return static_cast<int>(std::lround(v));
}

// The extents of the fixed mapping modes: logical units per inch against device pixels per
// inch, with y growing upwards.
bool fixedExtents(int mode, double& unitsPerInch) {
    switch (mode) {
    case MM_LOMETRIC:
        unitsPerInch = 254;
        return true;
    case MM_HIMETRIC:
        unitsPerInch = 2540;
        return true;
    case MM_LOENGLISH:
        unitsPerInch = 100;
        return true;
    case MM_HIENGLISH:
        unitsPerInch = 1000;
        return true;
    case MM_TWIPS:
        unitsPerInch = 1440;
        return true;
    // MM_TEXT and the two scalable modes end here with unitsPerInch untouched, so callers must
    // test the result before using it.
    default:
        return false;
    }
}

// The count says how many context slots hold the object. States pushed by SaveDC copy the handles
// without counting them, which is why RestoreDC has to check that each object still exists.
void acquire(HGDIOBJ handle) {
    if (GdiObject* o = object(handle))
        ++o->selections;
}

// The handle may no longer name an object by the time a slot lets go of it, so a failed lookup is
// ignored, and the count stops at zero.
void releaseOne(HGDIOBJ handle) {
    if (GdiObject* o = object(handle); o && o->selections > 0)
        --o->selections;
}

} // namespace

DeviceContext::DeviceContext() = default;

// The flush comes first: it ends the painter on the selected bitmap while that bitmap is still
// marked as held by this context.
DeviceContext::~DeviceContext() {
    flush();
    releaseSelections();
}

DeviceContext* contextOf(HDC hdc) {
    ContextTable& t = contextTable();
    auto it = t.contexts.find(reinterpret_cast<std::uintptr_t>(hdc));
    // A null HDC also ends here, because key 0 is never issued.
    return it == t.contexts.end() ? nullptr : it->second.get();
}

HDC addContext(std::unique_ptr<DeviceContext> dc) {
    ContextTable& t = contextTable();
    t.next += 0x10;
    // Runs after the caller has set the kind, since only a memory context is given a bitmap.
    dc->selectDefaults();
    t.contexts.emplace(t.next, std::move(dc));
    return reinterpret_cast<HDC>(t.next);
}

// Fills the slots without releasing what they held, so it suits a fresh context only; a second
// call would leave the selection counts too high.
void DeviceContext::selectDefaults() {
    state.pen = defaultPen();
    state.brush = defaultBrush();
    state.font = defaultFont();
    acquire(state.pen);
    acquire(state.brush);
    acquire(state.font);
    if (kind == DeviceKind::Memory) {
        state.bitmap = stockBitmap();
        acquire(state.bitmap);
    }
}

void DeviceContext::releaseSelections() {
    releaseOne(state.pen);
    releaseOne(state.brush);
    releaseOne(state.font);
    // The back pointer is cleared only if it names this context. The stock bitmap carries none, as
    // many contexts may hold it at once.
    if (Bitmap* bitmap = bitmapOf(state.bitmap); bitmap && bitmap->selectedInto == this)
        bitmap->selectedInto = nullptr;
    releaseOne(state.bitmap);
}

// Tries the sources in a fixed order: the print job's page, the borrowed painter, the painter
// already open, then a new one. An own painter is left open for the next call instead of being
// begun for each drawing. A borrowed painter that has gone inactive gives null and does not fall
// through to an own one.
QPainter* DeviceContext::painter() {
    if (printer)
        return printer->pagePainter();
    if (borrowed)
        return borrowed->isActive() ? borrowed : nullptr;
    if (own && own->isActive())
        return own.get();
    if (paintFailed)
        return nullptr;
    QPaintDevice* target = device;
    // A memory context paints on whatever bitmap is selected at this moment. The painter then
    // stays tied to that image until flush().
    if (kind == DeviceKind::Memory) {
        Bitmap* bitmap = bitmapOf(state.bitmap);
        target = bitmap ? &bitmap->image : nullptr;
    }
    // Screen contexts stop here: they have neither a device nor a bitmap, so they serve for
    // measuring but not for drawing.
    if (!target)
        return nullptr;
    own = std::make_unique<QPainter>();
    if (!own->begin(target)) {
        // A memory context may try again on the next call, since another bitmap could be selected
        // by then.
        own.reset();
        // A device that refuses a painter refuses it every time; do not retry per call.
        if (kind != DeviceKind::Memory)
            paintFailed = true;
        return nullptr;
    }
    return own.get();
}

// Touches memory contexts only. A painter on a caller's device stays open until releaseDC ends it.
// The next painter() call after a flush begins a new one.
void DeviceContext::flush() {
    if (own && own->isActive() && kind == DeviceKind::Memory)
        own->end();
    if (kind == DeviceKind::Memory)
        own.reset();
}

QPaintDevice* DeviceContext::metricsDevice() {
    if (printer)
        return printer->metricsDevice();
    if (borrowed)
        return borrowed->device();
    if (device)
        return device;
    // Memory and screen contexts have no device to offer, so callers must cope with null.
    return nullptr;
}

// The logical half of the scale: this many logical units span the pixels given by
// effectiveViewportExt(). Both functions must treat a mode alike, or the ratio loses its meaning.
QSizeF DeviceContext::effectiveWindowExt() const {
    double unitsPerInch = 0;
    if (state.mapMode == MM_TEXT)
        return {1, 1};
    if (fixedExtents(state.mapMode, unitsPerInch))
        return {unitsPerInch, unitsPerInch};
    return {static_cast<double>(state.windowExt.cx), static_cast<double>(state.windowExt.cy)};
}

QSizeF DeviceContext::effectiveViewportExt() const {
    double unitsPerInch = 0;
    if (state.mapMode == MM_TEXT)
        return {1, 1};
    // The negative height makes y grow upwards. In MM_LOMETRIC at 96 dpi the scale is 96/254,
    // about 0.378, so the logical point (100, 100) lands at pixel (38, -38) from the origin.
    if (fixedExtents(state.mapMode, unitsPerInch))
        return {static_cast<double>(dpiX), -static_cast<double>(dpiY)};
    double vx = state.viewportExt.cx;
    double vy = state.viewportExt.cy;
    // With a window of 100 by 100 and a viewport of 400 by 200 the scales are 4 and 2, so the
    // width shrinks to 200 and both become 2. Magnitudes are compared and copysign puts the sign
    // back, so a flipped axis stays flipped. The zero test guards the divisions.
    if (state.mapMode == MM_ISOTROPIC && state.windowExt.cx != 0 && state.windowExt.cy != 0) {
        // One logical unit must be as long across as down: the longer viewport side shrinks.
        const double sx = std::abs(vx / state.windowExt.cx);
        const double sy = std::abs(vy / state.windowExt.cy);
        if (sx > sy)
            vx = std::copysign(sy * std::abs(static_cast<double>(state.windowExt.cx)), vx);
        else if (sy > sx)
            vy = std::copysign(sx * std::abs(static_cast<double>(state.windowExt.cy)), vy);
    }
    return {vx, vy};
}

double DeviceContext::scaleX() const {
    const QSizeF w = effectiveWindowExt();
    // A zero window extent falls back to a scale of 1 instead of dividing by zero.
    return w.width() == 0 ? 1 : effectiveViewportExt().width() / w.width();
}

double DeviceContext::scaleY() const {
    const QSizeF w = effectiveWindowExt();
    return w.height() == 0 ? 1 : effectiveViewportExt().height() / w.height();
}

// The window origin is subtracted in logical units before scaling, and the viewport origin is
// added in pixels after it. With a window origin of 10, a scale of 2 and a viewport origin of 5, x
// = 30 becomes (30 - 10) * 2 + 5 = 45.
QPointF DeviceContext::toDeviceF(double x, double y) const {
    return {(x - state.windowOrg.x) * scaleX() + state.viewportOrg.x,
            (y - state.windowOrg.y) * scaleY() + state.viewportOrg.y};
}

QPoint DeviceContext::toDevice(int x, int y) const {
    const QPointF p = toDeviceF(x, y);
    return {roundToInt(p.x()), roundToInt(p.y())};
}

// Undoes toDevice step by step, so 45 in the example there comes back as (45 - 5) / 2 + 10 = 30.
// Where several logical units share a pixel the round trip loses detail: at a scale of 0.378,
// logical 1 maps to pixel 0 and returns as 0.
QPoint DeviceContext::toLogical(int x, int y) const {
    const double sx = scaleX();
    const double sy = scaleY();
    return {roundToInt((x - state.viewportOrg.x) / sx + state.windowOrg.x),
            roundToInt((y - state.viewportOrg.y) / sy + state.windowOrg.y)};
}

// The corners are sorted after mapping, because a negative scale swaps them. In MM_LOMETRIC at 96
// dpi, (0, 0) to (100, 100) gives y values 0 and -38, hence a rectangle at (0, -38) of 38 by 38
// pixels.
QRect DeviceContext::toDeviceRect(int left, int top, int right, int bottom) const {
    const QPoint a = toDevice(left, top);
    const QPoint b = toDevice(right, bottom);
    const int l = std::min(a.x(), b.x());
    const int r = std::max(a.x(), b.x());
    const int t = std::min(a.y(), b.y());
    const int btm = std::max(a.y(), b.y());
    return QRect(l, t, r - l, btm - t);
}

QPen DeviceContext::qtPen() const {
    const Pen* pen = penOf(state.pen);
    if (!pen || pen->style == PS_NULL)
        return QPen(Qt::NoPen);
    // Width 0 means one pixel under any mapping; other widths follow the horizontal scale but
    // never drop below one. The dash test below uses this device width, so a pen of width 1 at
    // scale 3 becomes solid, while one of width 2 at scale 0.5 keeps its dashes.
    const int width =
        pen->width == 0 ? 1 : std::max(1, roundToInt(pen->width * std::abs(scaleX())));
    QPen qpen(colorOf(pen->color));
    qpen.setWidth(width);
    // Dashes exist only for thin pens; a wide pen is always solid, with round ends.
    if (width <= 1) {
        // Qt measures dash patterns in pen widths, alternating dash and gap. The pen is one pixel
        // wide here, so PS_DASH asks for 6 pixels on and 2 off.
        qpen.setCapStyle(Qt::SquareCap);
        switch (pen->style) {
        case PS_DASH:
            qpen.setDashPattern({6, 2});
            break;
        case PS_DOT:
            qpen.setDashPattern({1, 1});
            break;
        case PS_DASHDOT:
            qpen.setDashPattern({3, 1, 1, 1});
            break;
        case PS_DASHDOTDOT:
            qpen.setDashPattern({3, 1, 1, 1, 1, 1});
            break;
        default:
            break;
        }
    } else {
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    }
    return qpen;
}

// Takes the brush as a handle instead of reading the selected one, so a caller can fill with a
// brush that was never selected.
QBrush DeviceContext::qtBrush(HBRUSH handle) const {
    const Brush* brush = brushOf(handle);
    if (!brush || brush->style == BS_NULL)
        return QBrush(Qt::NoBrush);
    if (brush->style == BS_SOLID)
        return QBrush(colorOf(brush->color));
    // Every style other than null and solid is treated as a hatch. A hatch value not listed below
    // keeps SolidPattern and fills with the plain colour.
    Qt::BrushStyle style = Qt::SolidPattern;
    switch (brush->hatch) {
    case HS_HORIZONTAL:
        style = Qt::HorPattern;
        break;
    case HS_VERTICAL:
        style = Qt::VerPattern;
        break;
    case HS_FDIAGONAL:
        style = Qt::FDiagPattern;
        break;
    case HS_BDIAGONAL:
        style = Qt::BDiagPattern;
        break;
    case HS_CROSS:
        style = Qt::CrossPattern;
        break;
    case HS_DIAGCROSS:
        style = Qt::DiagCrossPattern;
        break;
    default:
        break;
    }
    return QBrush(colorOf(brush->color), style);
}

QFont DeviceContext::qtFontFor(const Font* font) const {
    if (!font)
        return QFont();
    // Only the size of the vertical scale is applied, so lfHeight keeps its own sign, which in GDI
    // selects character or cell height. A height of -12 under a scale of -2 becomes -24, not 24.
    return realizeFont(font, dpiY, font->logFont.lfHeight * std::abs(scaleY()));
}

QFont DeviceContext::qtFont() const {
    return qtFontFor(fontObjectOf(state.font));
}

void DeviceContext::applyBackground(QPainter& p) const {
    p.setBackground(colorOf(state.bkColor));
    p.setBackgroundMode(state.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
}

// Leaves the scope empty when the handle was dead or the context cannot draw now, so test it
// before using -> or *. The scope keeps a bare pointer to the painter: while it lives, the context
// must not be released, flushed or given another bitmap.
PainterScope::PainterScope(DeviceContext* dc) {
    if (!dc)
        return;
    painter_ = dc->painter();
    if (!painter_)
        return;
    painter_->save();
    // Replaces the current transformation instead of adding to it, because coordinates arrive
    // already converted to pixels. For a borrowed painter, base puts pixel (0, 0) where the
    // painter's origin was when the context was created.
    painter_->setTransform(dc->base);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setOpacity(1.0);
}

PainterScope::~PainterScope() {
    if (painter_)
        painter_->restore();
}

} // namespace winsys::qt::gdi

namespace winsys::qt {

using namespace winsys::qt::gdi;

// The context only borrows the painter, so the caller keeps ownership and must release the HDC
// before destroying it.
HDC createPainterDC(QPainter* painter, DeviceKind kind, QSize deviceSize) {
    if (!painter || !painter->isActive())
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    // The Memory kind is kept for contexts that draw on a selected bitmap. Turning it into Display
    // makes SelectObject refuse bitmaps here.
    dc->kind = kind == DeviceKind::Memory ? DeviceKind::Display : kind;
    dc->borrowed = painter;
    dc->base = painter->transform();
    if (QPaintDevice* device = painter->device()) {
        dc->dpiX = device->logicalDpiX();
        dc->dpiY = device->logicalDpiY();
    }
    dc->deviceSize = deviceSize.isEmpty() ? screenSize() : deviceSize;
    return addContext(std::move(dc));
}

// No painter is begun yet; the first drawing call does that, and it then stays open on the device
// until releaseDC. The device must therefore outlive the handle.
HDC createDeviceDC(QPaintDevice* device, DeviceKind kind) {
    if (!device)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind == DeviceKind::Memory ? DeviceKind::Display : kind;
    dc->device = device;
    dc->dpiX = device->logicalDpiX();
    dc->dpiY = device->logicalDpiY();
    dc->deviceSize = QSize(device->width(), device->height());
    return addContext(std::move(dc));
}

HDC createScreenDC() {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceKind::Display;
    dc->deviceSize = screenSize();
    // Without a screen to ask, the resolution stays at the default of 96 dpi.
    if (QGuiApplication::instance()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            dc->dpiX = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
            dc->dpiY = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
        }
    }
    return addContext(std::move(dc));
}

void releaseDC(HDC hdc) {
    ContextTable& t = contextTable();
    auto it = t.contexts.find(reinterpret_cast<std::uintptr_t>(hdc));
    if (it == t.contexts.end())
        return;
    // The context leaves the table before it is torn down, so the handle is already invalid while
    // its painter ends and its selections are released.
    std::unique_ptr<DeviceContext> dc = std::move(it->second);
    t.contexts.erase(it);
    // Ends a painter on a caller's device too, which flush() in the destructor would leave alone,
    // and does so before the selected objects are let go.
    if (dc->own && dc->own->isActive())
        dc->own->end();
}

bool isValidDC(HDC hdc) {
    return contextOf(hdc) != nullptr;
}

QPainter* painterOf(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    return dc ? dc->painter() : nullptr;
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt::gdi;

// Takes over only resolution and size; colours, mapping and selections start from their defaults.
// A null HDC means the screen, whereas a handle that is not null but unknown is an error.
HDC CreateCompatibleDC(HDC hdc) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = qt::DeviceKind::Memory;
    if (DeviceContext* other = contextOf(hdc)) {
        dc->dpiX = other->dpiX;
        dc->dpiY = other->dpiY;
        dc->deviceSize = other->deviceSize;
    } else if (hdc) {
        return nullptr;
    } else {
        // A temporary screen context supplies the figures. They are copied out before it is
        // released, since s dangles afterwards.
        HDC screen = qt::createScreenDC();
        DeviceContext* s = contextOf(screen);
        dc->dpiX = s->dpiX;
        dc->dpiY = s->dpiY;
        dc->deviceSize = s->deviceSize;
        qt::releaseDC(screen);
    }
    return addContext(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    // releaseDC ignores unknown handles silently, so the failure has to be detected beforehand.
    if (!contextOf(hdc))
        return FALSE;
    qt::releaseDC(hdc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc)
        return 0;
    // The returned level is the depth after the push, so the first save is level 1 and 0 is left
    // to signal failure.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || dc->saved.empty())
        return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // Negative levels count back from the newest save: at depth 3, -1 becomes 3 and -3 becomes 1.
    // Zero and anything beyond the stack are rejected below.
    if (level < 0)
        level = depth + 1 + level;
    if (level < 1 || level > depth)
        return FALSE;
    // Copied before the stack is cut, since the cut drops this entry along with the newer ones.
    // Restoring level 2 of 3 leaves one save.
    DeviceContext::State restored = dc->saved[static_cast<std::size_t>(level - 1)];
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    // Objects deleted since the save cannot come back; the defaults stand in for them.
    if (!penOf(restored.pen))
        restored.pen = defaultPen();
    if (!brushOf(restored.brush))
        restored.brush = defaultBrush();
    if (!fontObjectOf(restored.font))
        restored.font = defaultFont();
    // Goes through SelectObject instead of copying the handles, so that the selection counts and
    // the bitmap's owner stay correct.
    SelectObject(hdc, restored.pen);
    SelectObject(hdc, restored.brush);
    SelectObject(hdc, restored.font);
    if (dc->kind == qt::DeviceKind::Memory && bitmapOf(restored.bitmap))
        SelectObject(hdc, restored.bitmap);
    // The slots are taken from the live state, because a bitmap may have been deleted or refused
    // while another context holds it. The assignment then brings back colours, modes, origins and
    // extents without disturbing what is really selected.
    restored.pen = dc->state.pen;
    restored.brush = dc->state.brush;
    restored.font = dc->state.font;
    restored.bitmap = dc->state.bitmap;
    dc->state = restored;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc)
        return 0;
    const bool printer = dc->kind == qt::DeviceKind::Printer;
    switch (index) {
    case TECHNOLOGY:
        return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
        // Converts pixels to millimetres: 1920 pixels at 96 dpi give 1920 * 25.4 / 96 = 508.
        return roundToInt(dc->deviceSize.width() * 25.4 / dc->dpiX);
    case VERTSIZE:
        return roundToInt(dc->deviceSize.height() * 25.4 / dc->dpiY);
    case HORZRES:
        return dc->deviceSize.width();
    case VERTRES:
        return dc->deviceSize.height();
    case BITSPIXEL:
        return printer ? 24 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
        return dc->dpiX;
    case LOGPIXELSY:
        return dc->dpiY;
    default:
        return 0;
    }
}

namespace {

// Puts `handle` into the context's slot for its kind and returns what the slot held.
template <typename H>
HGDIOBJ swapSlot(H& slot, HGDIOBJ handle) {
    H previous = slot;
    // Selecting the object already in the slot leaves the counts alone and returns that same
    // handle.
    if (static_cast<HGDIOBJ>(previous) == handle)
        return previous;
    releaseOne(previous);
    acquire(handle);
    slot = static_cast<H>(handle);
    return previous;
}

} // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = contextOf(hdc);
    GdiObject* o = object(handle);
    if (!dc || !o)
        return nullptr;
    // The object's own kind picks the slot, not the type of the handle passed in. Regions have no
    // slot in the state and are refused.
    switch (o->kind) {
    case ObjectKind::Pen:
        return swapSlot(dc->state.pen, handle);
    case ObjectKind::Brush:
        return swapSlot(dc->state.brush, handle);
    case ObjectKind::Font:
        return swapSlot(dc->state.font, handle);
    case ObjectKind::Bitmap: {
        if (dc->kind != qt::DeviceKind::Memory)
            return nullptr;
        auto* bitmap = static_cast<Bitmap*>(o);
        // A bitmap can be held by one memory context at a time, so two painters never compete for
        // one image; the stock bitmap is exempt.
        if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != dc)
            return nullptr;
        // Must precede the swap. The open painter is bound to the old image, and painter() would
        // keep returning it, sending later drawing to the wrong bitmap.
        dc->flush();
        // The old owner is cleared before the new one is set. If the same bitmap is selected
        // again, the reverse order would leave it without an owner.
        if (Bitmap* old = bitmapOf(dc->state.bitmap); old && old->selectedInto == dc)
            old->selectedInto = nullptr;
        if (!bitmap->stock)
            bitmap->selectedInto = dc;
        return swapSlot(dc->state.bitmap, handle);
    }
    case ObjectKind::Region:
        return nullptr;
    }
    return nullptr;
}

// The handle is checked first because the general overload chooses the slot by the object's kind;
// casting its result back to HPEN is right only when that was the pen slot. The overloads below
// follow the same pattern.
HPEN SelectObject(HDC hdc, HPEN pen) {
    return penOf(pen) ? static_cast<HPEN>(SelectObject(hdc, static_cast<HGDIOBJ>(pen))) : nullptr;
}

HBRUSH SelectObject(HDC hdc, HBRUSH brush) {
    return brushOf(brush) ? static_cast<HBRUSH>(SelectObject(hdc, static_cast<HGDIOBJ>(brush)))
                          : nullptr;
}

HFONT SelectObject(HDC hdc, HFONT font) {
    return fontObjectOf(font) ? static_cast<HFONT>(SelectObject(hdc, static_cast<HGDIOBJ>(font)))
                              : nullptr;
}

HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) {
    return bitmapOf(bitmap) ? static_cast<HBITMAP>(SelectObject(hdc, static_cast<HGDIOBJ>(bitmap)))
                            : nullptr;
}

namespace {

// The attribute calls: a setter gives back the old value, a getter the current one, and both
// answer `failure` for a dead context.
template <typename T>
T setAttribute(HDC hdc, T DeviceContext::State::*field, T value, T failure) {
    DeviceContext* dc = contextOf(hdc);
    return dc ? std::exchange(dc->state.*field, value) : failure;
}

template <typename T>
T getAttribute(HDC hdc, T DeviceContext::State::*field, T failure) {
    DeviceContext* dc = contextOf(hdc);
    return dc ? dc->state.*field : failure;
}

} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    // Only the low 24 bits are kept, so a stored colour can never equal CLR_INVALID and the
    // failure answer stays unambiguous.
    return setAttribute(hdc, &DeviceContext::State::textColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC hdc) {
    return getAttribute(hdc, &DeviceContext::State::textColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return setAttribute(hdc, &DeviceContext::State::bkColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC hdc) {
    return getAttribute(hdc, &DeviceContext::State::bkColor, CLR_INVALID);
}

int SetBkMode(HDC hdc, int mode) {
    // Rejecting other modes keeps 0 out of the state, so a returned 0 can only mean failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return setAttribute(hdc, &DeviceContext::State::bkMode, mode, 0);
}

int GetBkMode(HDC hdc) {
    return getAttribute(hdc, &DeviceContext::State::bkMode, 0);
}

UINT SetTextAlign(HDC hdc, UINT align) {
    return setAttribute(hdc, &DeviceContext::State::textAlign, align, 0xFFFFFFFFu);
}

UINT GetTextAlign(HDC hdc) {
    return getAttribute(hdc, &DeviceContext::State::textAlign, 0xFFFFFFFFu);
}

int SetMapMode(HDC hdc, int mode) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = dc->state.mapMode;
    if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        // The scalable modes start from the extents of the mode they replace.
        if (previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
            // Read while the old mode is still set, because both functions depend on it; mapMode
            // must change afterwards. Coming from MM_LOMETRIC at 96 dpi this stores 254 by 254 and
            // 96 by -96, so the scale does not jump. Switching between the two scalable modes
            // keeps the stored extents.
            const QSizeF w = dc->effectiveWindowExt();
            const QSizeF v = dc->effectiveViewportExt();
            dc->state.windowExt = {static_cast<LONG>(w.width()), static_cast<LONG>(w.height())};
            dc->state.viewportExt = {static_cast<LONG>(v.width()), static_cast<LONG>(v.height())};
        }
    }
    dc->state.mapMode = mode;
    return previous;
}

int GetMapMode(HDC hdc) {
    return getAttribute(hdc, &DeviceContext::State::mapMode, 0);
}

namespace {

BOOL setExtent(HDC hdc, int x, int y, SIZE* previous, bool window) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc)
        return FALSE;
    SIZE& extent = window ? dc->state.windowExt : dc->state.viewportExt;
    if (previous)
        *previous = extent;
    // Only the scalable modes use stored extents. In the other modes the call succeeds and changes
    // nothing, though the stored pair has already been reported through previous.
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC)
        return TRUE;
    // A zero extent would later mean dividing by zero, either in the scale or in toLogical.
    // Negative values are allowed and flip the axis.
    if (x == 0 || y == 0)
        return FALSE;
    extent = {x, y};
    return TRUE;
}

// Unlike extents, origins take effect in every mapping mode, MM_TEXT included. The window origin
// is in logical units, the viewport origin in device pixels.
BOOL setOrigin(HDC hdc, int x, int y, POINT* previous, bool window) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc)
        return FALSE;
    POINT& origin = window ? dc->state.windowOrg : dc->state.viewportOrg;
    if (previous)
        *previous = origin;
    origin = {x, y};
    return TRUE;
}

} // namespace

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous) {
    return setExtent(hdc, x, y, previous, true);
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous) {
    return setExtent(hdc, x, y, previous, false);
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return setOrigin(hdc, x, y, previous, true);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return setOrigin(hdc, x, y, previous, false);
}

namespace {

// The mapping queries and conversions: `read` fills the answer from a live context.
template <typename Out, typename Read>
BOOL query(HDC hdc, Out* out, Read read) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !out)
        return FALSE;
    read(*dc, *out);
    return TRUE;
}

// Rounding matters in MM_ISOTROPIC, where shrinking can leave a fraction: a window of 300 by 200
// with a viewport of 100 by 100 yields a height of 66.67, reported as 67.
SIZE sizeOf(const QSizeF& extent) {
    return {static_cast<LONG>(std::lround(extent.width())),
            static_cast<LONG>(std::lround(extent.height()))};
}

// Converts the array in place. A count of 0 succeeds without touching anything, but a null array
// fails even then.
template <typename Convert>
BOOL convertPoints(HDC hdc, POINT* points, int count, Convert convert) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = convert(*dc, points[i]);
        points[i] = {p.x(), p.y()};
    }
    return TRUE;
}

} // namespace

BOOL GetWindowExtEx(HDC hdc, SIZE* out) {
    // Reports the extents in force, not the stored ones, so MM_LOMETRIC answers 254 by 254
    // whatever was set earlier.
    return query(hdc, out, [](DeviceContext& dc, SIZE& o) { o = sizeOf(dc.effectiveWindowExt()); });
}

BOOL GetViewportExtEx(HDC hdc, SIZE* out) {
    return query(hdc, out,
                 [](DeviceContext& dc, SIZE& o) { o = sizeOf(dc.effectiveViewportExt()); });
}

BOOL GetWindowOrgEx(HDC hdc, POINT* out) {
    return query(hdc, out, [](DeviceContext& dc, POINT& o) { o = dc.state.windowOrg; });
}

BOOL GetViewportOrgEx(HDC hdc, POINT* out) {
    return query(hdc, out, [](DeviceContext& dc, POINT& o) { o = dc.state.viewportOrg; });
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    return convertPoints(hdc, points, count,
                         [](DeviceContext& dc, POINT p) { return dc.toLogical(p.x, p.y); });
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    return convertPoints(hdc, points, count,
                         [](DeviceContext& dc, POINT p) { return dc.toDevice(p.x, p.y); });
}

} // namespace winsys
