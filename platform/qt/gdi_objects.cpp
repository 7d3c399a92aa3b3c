/*
 * Makes pens, brushes, fonts, bitmaps and icons for GDI-style callers and hands them out as
 * numeric handles. One process-wide set of tables owns everything: creation functions check their
 * input, fill an object and store it, and later calls turn the handle back into a pointer or get
 * null. Stock objects and shared fonts are made on first use and survive DeleteObject, while other
 * objects go when it erases them and icons have their own DestroyIcon. The rest translates between
 * these objects and Qt's fonts, colours, images and icons, with realizeFont turning a LOGFONT into
 * a QFont sized in device pixels.
 */
#include "platform/qt/gdi_objects.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/core/immortal.h"
#include "platform/qt/device_context.h"
#include "platform/qt/gdi_dc.h"
#include "platform/qt/window_system.h"

namespace winsys::qt::gdi {
namespace {

// Sole owner of the objects and icons. Both maps draw their keys from the same counter, so a
// number is never an object and an icon at once.
struct Tables {
    std::map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
    std::map<std::uintptr_t, std::unique_ptr<Icon>> icons;
    std::uintptr_t next = 0x10000;
    // Handles of the stock objects by index; 0 marks one not made yet, which works because take()
    // never returns 0.
    std::array<std::uintptr_t, SYSTEM_FONT + 1> stock{};
    // Handles from fontHandleFor, keyed by the text form of the QFont, so that equal fonts share
    // one entry in objects.
    std::map<QString, std::uintptr_t> sharedFonts;

    // Steps before returning, so the first handle is 0x10010 and the next 0x10020. Numbers only go
    // up: a handle kept after its object was deleted finds nothing, rather than a newer object.
    std::uintptr_t take() {
        next += 0x10;
        return next;
    }
};

// Kept for the whole run and never destroyed: fonts and images must not outlive the
// application object in static destruction.
Tables& tables() {
    static Immortal<Tables> t;
    return *t;
}

// Faces of the old system that the font configuration of a Linux desktop does not know.
QString mapFace(const QString& face) {
    static const std::array<std::pair<const char*, const char*>, 9> aliases = {{
        {"Helv", "Sans Serif"},
        {"MS Sans Serif", "Sans Serif"},
        {"System", "Sans Serif"},
        {"Tms Rmn", "Serif"},
        {"MS Serif", "Serif"},
        {"Roman", "Serif"},
        {"Courier", "Monospace"},
        {"Fixedsys", "Monospace"},
        {"Terminal", "Monospace"},
    }};
    // The whole name has to match, in any case: "COURIER" becomes Monospace, but "Courier New"
    // passes through unchanged.
    for (const auto& [from, to] : aliases) {
        if (face.compare(QLatin1String(from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(to);
    }
    return face;
}

// The em size the system chooses for a font whose height is 0: a 10-point face.
constexpr double kDefaultPoints = 10.0;

} // namespace

// Takes ownership; the object lives until DeleteObject erases its entry. Its address stays the
// same while other entries come and go, because the map holds it through a pointer.
std::uintptr_t addObject(std::unique_ptr<GdiObject> object) {
    Tables& t = tables();
    const std::uintptr_t id = t.take();
    t.objects.emplace(id, std::move(object));
    return id;
}

// Null, deleted and unknown handles all give nullptr, as do icon handles, which live in the other
// map. The handle is only a key and must never be dereferenced.
GdiObject* object(const void* handle) {
    Tables& t = tables();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

Icon* iconObject(HICON icon) {
    Tables& t = tables();
    auto it = t.icons.find(reinterpret_cast<std::uintptr_t>(icon));
    return it == t.icons.end() ? nullptr : it->second.get();
}

// A COLORREF keeps red in its lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. The top
// byte is ignored.
QColor colorOf(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

HPEN defaultPen() {
    return static_cast<HPEN>(GetStockObject(BLACK_PEN));
}
HBRUSH defaultBrush() {
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}
HFONT defaultFont() {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Adds a new object on each call, unlike the stock defaults above. The pixels are stored as RGB32
// even though the bitmap counts as monochrome; the flag changes what GetObject reports, here 1 bit
// per pixel and 2 bytes per row.
HBITMAP makeDefaultBitmap() {
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->image = QImage(1, 1, QImage::Format_RGB32);
    bitmap->image.fill(Qt::black);
    bitmap->monochrome = true;
    return handleFrom<HBITMAP>(addObject(std::move(bitmap)));
}

// The sign of lfHeight decides what the height means, while pixelHeight, already scaled to the
// device by the caller, gives the amount. A null font gives Qt's default font.
QFont realizeFont(const Font* font, int dpiY, double pixelHeight) {
    QFont f;
    if (!font)
        return f;
    // A font that came from Qt keeps its own attributes and ignores pixelHeight: its point size
    // alone sets the result, so 9 points at 96 dpi become 12 pixels.
    if (font->hasQtFont) {
        f = font->qtFont;
        const double points = f.pointSizeF() > 0 ? f.pointSizeF() : kDefaultPoints;
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpiY / 72.0))));
        return f;
    }
    const LOGFONT& lf = font->logFont;
    // One byte longer than the field and zeroed, so the name ends in a terminator even when it
    // fills all of lfFaceName.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    const QString family = mapFace(toQt(face));
    if (!family.isEmpty())
        f.setFamily(family);
    // The low two bits hold the pitch and the high four the family kind; they have to be masked
    // apart before comparing.
    const BYTE pitch = lf.lfPitchAndFamily & 0x03;
    const BYTE familyKind = lf.lfPitchAndFamily & 0xF0;
    // Fixed pitch wins over the family kind. The hint guides Qt's substitution when the named face
    // is not installed; the generic family is set only when no face was named.
    if (pitch == FIXED_PITCH || familyKind == FF_MODERN) {
        f.setStyleHint(QFont::TypeWriter);
        if (family.isEmpty())
            f.setFamily(QStringLiteral("Monospace"));
    } else if (familyKind == FF_ROMAN) {
        f.setStyleHint(QFont::Serif);
        if (family.isEmpty())
            f.setFamily(QStringLiteral("Serif"));
    } else if (family.isEmpty()) {
        f.setStyleHint(QFont::SansSerif);
        f.setFamily(QStringLiteral("Sans Serif"));
    }
    // Weight 0 means "no preference" and becomes normal. The clamp keeps the value inside the 1 to
    // 1000 that Qt accepts.
    f.setWeight(static_cast<QFont::Weight>(
        std::clamp(lf.lfWeight == 0 ? FW_NORMAL : static_cast<int>(lf.lfWeight), 1, 1000)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setKerning(false);

    double em = 0;
    // Height 0 asks for the default size: 10 points at 96 dpi are 13.3, rounded below to 13
    // pixels.
    if (lf.lfHeight == 0 || pixelHeight == 0) {
        em = kDefaultPoints * dpiY / 72.0;
    } else if (lf.lfHeight < 0) {
        // A negative height is the em size itself, so -12 gives 12 pixels at a scale of 1.
        em = std::abs(pixelHeight);
    } else {
        // A positive height is the whole cell, ascent and descent together.
        QFont probe = f;
        // Measures the face at a large size, where rounding hardly matters, and scales down. If
        // ascent and descent add up to 1200 at 1000 pixels, a cell of 24 pixels needs an em of 20.
        probe.setPixelSize(1000);
        QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        em = cell > 0 ? std::abs(pixelHeight) * 1000.0 / cell : std::abs(pixelHeight);
    }
    // Never below 1, since Qt refuses a pixel size of 0 and a tiny height could round down to it.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    return f;
}

} // namespace winsys::qt::gdi

namespace winsys {

using namespace winsys::qt::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
    // An unknown style does not fail but draws solid; a negative width becomes 0 and the top byte
    // of the colour is dropped.
    if (style < PS_SOLID || style > PS_NULL)
        style = PS_SOLID;
    auto pen = std::make_unique<Pen>();
    pen->style = style;
    pen->width = std::max(0, width);
    pen->color = color & 0xFFFFFF;
    return handleFrom<HPEN>(addObject(std::move(pen)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    LOGBRUSH lb{BS_HATCHED, color, hatch};
    return CreateBrushIndirect(&lb);
}

// All brushes but the stock ones are made here, so its checks also cover CreateSolidBrush and
// CreateHatchBrush. Styles other than solid, null and hatched are refused, and so is a hatch
// outside the known range.
HBRUSH CreateBrushIndirect(const LOGBRUSH* description) {
    if (!description)
        return nullptr;
    if (description->lbStyle != BS_SOLID && description->lbStyle != BS_NULL &&
        description->lbStyle != BS_HATCHED)
        return nullptr;
    if (description->lbStyle == BS_HATCHED &&
        (description->lbHatch < HS_HORIZONTAL || description->lbHatch > HS_DIAGCROSS))
        return nullptr;
    auto brush = std::make_unique<Brush>();
    brush->style = description->lbStyle;
    brush->color = description->lbColor & 0xFFFFFF;
    // Only a hatched brush keeps its hatch; for the others lbHatch was not checked, so it is
    // replaced by 0.
    brush->hatch = description->lbStyle == BS_HATCHED ? description->lbHatch : 0;
    return handleFrom<HBRUSH>(addObject(std::move(brush)));
}

// Copies the description without looking for a matching face; that happens in realizeFont, each
// time the font is realized.
HFONT CreateFontIndirect(const LOGFONT* description) {
    if (!description)
        return nullptr;
    auto font = std::make_unique<Font>();
    font->logFont = *description;
    // A face name that fills the field has no terminator; keep it readable as a C string.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return handleFrom<HFONT>(addObject(std::move(font)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face) {
    LOGFONT lf;
    // Clamped before narrowing to 16 bits: 40000 would otherwise wrap to -25536, and the changed
    // sign would turn a cell height into an em height.
    lf.lfHeight = static_cast<std::int16_t>(std::clamp(height, -32767, 32767));
    lf.lfWidth = static_cast<std::int16_t>(std::clamp(width, -32767, 32767));
    lf.lfEscapement = static_cast<std::int16_t>(escapement);
    lf.lfOrientation = static_cast<std::int16_t>(orientation);
    lf.lfWeight = static_cast<std::int16_t>(std::clamp(weight, 0, 1000));
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// The context only has to exist; its own format is not consulted, and the bitmap is always 32-bit.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (!contextOf(hdc) || width <= 0 || height <= 0)
        return nullptr;
    // Far beyond any window or page the program draws; refuses sizes that would only fail
    // later inside the allocator.
    constexpr long long kMaxPixels = 64LL * 1024 * 1024;
    // Widened before multiplying, because 65536 by 65536 overflows an int. The limit itself is
    // allowed: 8192 by 8192 passes.
    if (static_cast<long long>(width) * height > kMaxPixels)
        return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return nullptr;
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::black);
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->image = std::move(image);
    return handleFrom<HBITMAP>(addObject(std::move(bitmap)));
}

// Makes each stock object on first request and returns the same handle from then on. An index in
// range that no case names gives nullptr and leaves its slot empty.
HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > SYSTEM_FONT)
        return nullptr;
    Tables& t = tables();
    if (t.stock[static_cast<std::size_t>(index)] == 0) {
        std::unique_ptr<GdiObject> made;
        auto brush = [](UINT style, COLORREF color) {
            auto b = std::make_unique<Brush>();
            b->style = style;
            b->color = color;
            return b;
        };
        auto pen = [](int style, COLORREF color) {
            auto p = std::make_unique<Pen>();
            p->style = style;
            p->color = color;
            return p;
        };
        switch (index) {
        case WHITE_BRUSH:
            made = brush(BS_SOLID, RGB(255, 255, 255));
            break;
        case LTGRAY_BRUSH:
            made = brush(BS_SOLID, RGB(192, 192, 192));
            break;
        case GRAY_BRUSH:
            made = brush(BS_SOLID, RGB(128, 128, 128));
            break;
        case DKGRAY_BRUSH:
            made = brush(BS_SOLID, RGB(64, 64, 64));
            break;
        case BLACK_BRUSH:
            made = brush(BS_SOLID, RGB(0, 0, 0));
            break;
        case NULL_BRUSH:
            made = brush(BS_NULL, 0);
            break;
        case WHITE_PEN:
            made = pen(PS_SOLID, RGB(255, 255, 255));
            break;
        case BLACK_PEN:
            made = pen(PS_SOLID, RGB(0, 0, 0));
            break;
        case NULL_PEN:
            made = pen(PS_NULL, 0);
            break;
        // The application font is copied at the first request; a later change of that font does
        // not reach this object.
        case SYSTEM_FONT: {
            auto font = std::make_unique<Font>();
            font->hasQtFont = true;
            if (QGuiApplication::instance())
                font->qtFont = QGuiApplication::font();
            const double points =
                font->qtFont.pointSizeF() > 0 ? font->qtFont.pointSizeF() : kDefaultPoints;
            // Negative, so that it reads as an em size, in pixels at 96 dpi: 9 points give -12.
            font->logFont.lfHeight = static_cast<std::int16_t>(-std::lround(points * 96 / 72));
            font->logFont.lfWeight = static_cast<std::int16_t>(font->qtFont.weight());
            std::strncpy(font->logFont.lfFaceName, qt::fromQt(font->qtFont.family()).c_str(),
                         LF_FACESIZE - 1);
            made = std::move(font);
            break;
        }
        default:
            return nullptr;
        }
        // Marked before it is stored, so that DeleteObject leaves it in place and the handle kept
        // in the stock array stays valid.
        made->stock = true;
        t.stock[static_cast<std::size_t>(index)] = addObject(std::move(made));
    }
    return handleFrom<HGDIOBJ>(t.stock[static_cast<std::size_t>(index)]);
}

// The order of the checks matters: a stock object reports success and stays, even while selected,
// whereas another object still selected is refused. Only then does erasing the entry destroy the
// object.
BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* o = object(handle);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (o->selections > 0)
        return FALSE;
    tables().objects.erase(reinterpret_cast<std::uintptr_t>(handle));
    return TRUE;
}

// Returns the number of bytes written, or 0 for a bad handle, a null buffer, a pen or a region.
int GetObject(HGDIOBJ handle, int size, void* out) {
    GdiObject* o = object(handle);
    if (!o || !out || size <= 0)
        return 0;
    // A buffer smaller than the structure gets only its first bytes, and the return value says how
    // many.
    auto copy = [&](const auto& value) {
        const int n = std::min(size, static_cast<int>(sizeof(value)));
        std::memcpy(out, &value, static_cast<std::size_t>(n));
        return n;
    };
    switch (o->kind) {
    case ObjectKind::Font:
        return copy(static_cast<Font*>(o)->logFont);
    case ObjectKind::Brush: {
        const auto* b = static_cast<Brush*>(o);
        return copy(LOGBRUSH{b->style, b->color, b->hatch});
    }
    case ObjectKind::Bitmap: {
        const auto* b = static_cast<Bitmap*>(o);
        BITMAP info;
        info.bmWidth = b->image.width();
        info.bmHeight = b->image.height();
        info.bmPlanes = 1;
        info.bmBitsPixel = b->monochrome ? 1 : 32;
        // Monochrome rows are padded to whole 16-bit words: 17 pixels take (17 + 15) / 16 * 2 = 4
        // bytes. The figures describe the bitmap as reported, not the RGB32 image behind it.
        info.bmWidthBytes = b->monochrome ? (info.bmWidth + 15) / 16 * 2 : info.bmWidth * 4;
        return copy(info);
    }
    case ObjectKind::Pen:
    case ObjectKind::Region:
        return 0;
    }
    return 0;
}

// Reads the palette anew on each call, so the answer follows a change of theme. The fallback table
// is ordered by COLOR_ index, so its entries must keep their places. An index out of range gives
// 0, which is also black.
COLORREF GetSysColor(int index) {
    // The classic values, used when no application (and so no palette) exists.
    static const std::array<COLORREF, COLOR_BTNHIGHLIGHT + 1> classic = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255)};
    if (index < 0 || index > COLOR_BTNHIGHLIGHT)
        return 0;
    if (!QGuiApplication::instance())
        return classic[static_cast<std::size_t>(index)];
    const QPalette palette = QGuiApplication::palette();
    auto c = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        return winsys::qt::fromQColor(palette.color(group, role));
    };
    switch (index) {
    case COLOR_SCROLLBAR:
        return c(QPalette::Button);
    case COLOR_BACKGROUND:
        return c(QPalette::Dark);
    case COLOR_ACTIVECAPTION:
        return c(QPalette::Highlight);
    case COLOR_INACTIVECAPTION:
        return c(QPalette::Window);
    case COLOR_MENU:
        return c(QPalette::Window);
    case COLOR_WINDOW:
        return c(QPalette::Base);
    case COLOR_WINDOWFRAME:
        return c(QPalette::Shadow);
    case COLOR_MENUTEXT:
        return c(QPalette::WindowText);
    case COLOR_WINDOWTEXT:
        return c(QPalette::Text);
    case COLOR_CAPTIONTEXT:
        return c(QPalette::HighlightedText);
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
        return c(QPalette::Window);
    case COLOR_APPWORKSPACE:
        return c(QPalette::Mid);
    case COLOR_HIGHLIGHT:
        return c(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT:
        return c(QPalette::HighlightedText);
    case COLOR_BTNFACE:
        return c(QPalette::Button);
    case COLOR_BTNSHADOW:
        return c(QPalette::Dark);
    case COLOR_GRAYTEXT:
        return c(QPalette::Text, QPalette::Disabled);
    case COLOR_BTNTEXT:
        return c(QPalette::ButtonText);
    case COLOR_INACTIVECAPTIONTEXT:
        return c(QPalette::Text, QPalette::Disabled);
    case COLOR_BTNHIGHLIGHT:
        return c(QPalette::Light);
    default:
        return classic[static_cast<std::size_t>(index)];
    }
}

} // namespace winsys

namespace winsys::qt {

using namespace winsys::qt::gdi;

QColor toQColor(COLORREF color) {
    return colorOf(color);
}

// Alpha is lost, since a COLORREF carries only the three colour bytes.
COLORREF fromQColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

// Takes lfHeight as pixels at 96 dpi and scales it: -12 at 144 dpi becomes -18, an em of 18
// pixels. An unknown handle falls back to the application font.
QFont fontOf(HFONT handle, int dpi) {
    const Font* font = fontObjectOf(handle);
    if (!font)
        return QGuiApplication::instance() ? QGuiApplication::font() : QFont();
    return realizeFont(font, dpi, font->logFont.lfHeight * dpi / 96.0);
}

// Equal fonts get the same handle, so repeated calls do not fill the table, though each entry
// stays for the whole run.
HFONT fontHandleFor(const QFont& font, int dpi) {
    const QString key = font.toString();
    Tables& t = tables();
    if (auto it = t.sharedFonts.find(key); it != t.sharedFonts.end())
        return handleFrom<HFONT>(it->second);
    auto made = std::make_unique<Font>();
    made->hasQtFont = true;
    made->qtFont = font;
    double points = font.pointSizeF();
    // A QFont sized in pixels reports no positive point size; 16 pixels at 96 dpi are taken as 12
    // points.
    if (points <= 0)
        points = font.pixelSize() * 72.0 / dpi;
    made->logFont.lfHeight = static_cast<std::int16_t>(-std::lround(points * dpi / 72.0));
    made->logFont.lfWeight = static_cast<std::int16_t>(font.weight());
    made->logFont.lfItalic = font.italic() ? 1 : 0;
    made->logFont.lfUnderline = font.underline() ? 1 : 0;
    made->logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    std::strncpy(made->logFont.lfFaceName, fromQt(font.family()).c_str(), LF_FACESIZE - 1);
    // Shared fonts are never deleted: controls hand them out with WM_GETFONT.
    made->stock = true;
    const std::uintptr_t id = addObject(std::move(made));
    t.sharedFonts.emplace(key, id);
    return handleFrom<HFONT>(id);
}

// An invalid QColor means there is no single colour to give: the brush is unknown, null or
// hatched.
QColor brushColor(HBRUSH handle) {
    const Brush* brush = brushOf(handle);
    if (!brush || brush->style != BS_SOLID)
        return {};
    return colorOf(brush->color);
}

// The new bitmap is opaque RGB32 whichever branch is taken, the same format CreateCompatibleBitmap
// uses.
HBITMAP bitmapFromImage(const QImage& image) {
    if (image.isNull())
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    if (image.hasAlphaChannel()) {
        // Bitmaps have no transparency: what the picture leaves open shows the button face,
        // the surface bitmaps were drawn for.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(toQColor(GetSysColor(COLOR_BTNFACE)));
        QPainter p(&flat);
        p.drawImage(0, 0, image);
        // Painting has to finish before the image is shared with the bitmap.
        p.end();
        bitmap->image = flat;
    } else {
        bitmap->image = image.convertToFormat(QImage::Format_RGB32);
    }
    return handleFrom<HBITMAP>(addObject(std::move(bitmap)));
}

QImage bitmapImage(HBITMAP handle) {
    Bitmap* bitmap = bitmapOf(handle);
    if (!bitmap)
        return {};
    // A bitmap selected into a context may still be painted on, so the context is flushed before
    // the image is copied. The copy shares its pixels until one side changes them.
    if (bitmap->selectedInto)
        bitmap->selectedInto->flush();
    return bitmap->image;
}

// Keeps the alpha channel, unlike bitmapFromImage. The size is stored apart from the pixels, so
// that an icon may cover fewer units than its image has. Icons are freed with DestroyIcon;
// DeleteObject does not find them.
HICON iconFromImage(const QImage& image) {
    if (image.isNull())
        return nullptr;
    auto icon = std::make_unique<Icon>();
    icon->image = image.convertToFormat(QImage::Format_ARGB32);
    icon->size = image.size();
    Tables& t = tables();
    const std::uintptr_t id = t.take();
    t.icons.emplace(id, std::move(icon));
    return handleFrom<HICON>(id);
}

HICON iconFromQIcon(const QIcon& qicon) {
    if (qicon.isNull())
        return nullptr;
    const QList<QSize> sizes = qicon.availableSizes();
    if (!sizes.isEmpty()) {
        // Picks the largest by area, so that 48 by 48 (2304) wins over 32 by 32 (1024).
        const QSize largest = *std::max_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
            return a.width() * a.height() < b.width() * b.height();
        });
        return iconFromImage(qicon.pixmap(largest).toImage());
    }
    // A vector icon has no size of its own: it covers 32 pixels, rendered at twice that so
    // that it stays sharp when drawn larger.
    HICON made = iconFromImage(qicon.pixmap(QSize(64, 64)).toImage());
    // The lookup fails when no image could be rendered and the handle is null; the null is then
    // passed on.
    if (Icon* icon = iconObject(made))
        icon->size = QSize(32, 32);
    return made;
}

// Passes on the pixels only; the separate size stays behind. Building the pixmap needs a running
// QGuiApplication.
QIcon iconOf(HICON handle) {
    const Icon* icon = iconObject(handle);
    if (!icon)
        return {};
    return QIcon(QPixmap::fromImage(icon->image));
}

} // namespace winsys::qt

namespace winsys {

// Erasing the entry frees the image. A null handle, or one already destroyed, matches nothing and
// gives FALSE.
BOOL DestroyIcon(HICON icon) {
    return qt::gdi::tables().icons.erase(reinterpret_cast<std::uintptr_t>(icon)) > 0 ? TRUE : FALSE;
}

} // namespace winsys
