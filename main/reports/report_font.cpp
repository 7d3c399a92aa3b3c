/*
 * Keeps one cache of GDI fonts for the report windows, so that equal requests share a handle. The
 * lookups work out a LOGFONT, from a face and size, a given description or another cached font,
 * and pass it to find, which returns a match or makes and stores a new font. Each font keeps its
 * size in tenths of a point, so a screen font can be remade at a printer's resolution. The cache
 * owns the handles, and clear deletes them.
 */
#include "main/reports/report_font.h"

#include <cstdlib>
#include <cstring>

#include "main/document/program_state.h"
#include "platform/gui/window.h"

using namespace winsys;

namespace {

constexpr int kTenthsPerInch = 720;
constexpr std::int16_t kNormalWeight = 400;
constexpr std::int16_t kBoldWeight = 700;

bool sameFont(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

int screenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The program's end clears the cache while the window system still runs (endVarnolt); what is
// left when the process ends goes with it.
ReportFontCache::~ReportFontCache() = default;

// ReportFont pointers handed out before are invalid after this, so no window may still use one.
void ReportFontCache::clear() {
    for (const auto& font : fonts_) {
        if (font->handle)
            DeleteObject(font->handle);
    }
    fonts_.clear();
}

const ReportFont* ReportFontCache::find(const LOGFONT& font, int pointSize, bool printer) {
    for (const auto& cached : fonts_) {
        if (cached->printer == printer && sameFont(cached->logFont, font))
            return cached.get();
    }
    auto made = std::make_unique<ReportFont>();
    made->logFont = font;
    made->pointSize = pointSize;
    made->printer = printer;
    made->handle = CreateFontIndirect(&font);
    // Growing the vector moves the unique_ptrs, not the fonts, so pointers handed out earlier stay
    // good.
    fonts_.push_back(std::move(made));
    return fonts_.back().get();
}

const ReportFont* ReportFontCache::fromFace(const char* face, int tenths) {
    LOGFONT font{};
    // A negative height asks GDI for the character height without internal leading: 100 tenths at
    // 96 pixels per inch give 100 * 96 / 720 = 13, so -13.
    font.lfHeight = static_cast<std::int16_t>(-(tenths * screenPixelsPerInch() / kTenthsPerInch));
    font.lfWeight = kNormalWeight;
    std::strncpy(font.lfFaceName, face ? face : "", LF_FACESIZE - 1);
    return find(font, tenths, false);
}

const ReportFont* ReportFontCache::fromLogFont(const LOGFONT& font) {
    const int tenths = std::abs(font.lfHeight) * kTenthsPerInch / screenPixelsPerInch();
    return find(font, tenths, false);
}

const ReportFont* ReportFontCache::forPrinter(const ReportFont& base, HDC hdc) {
    LOGFONT font = base.logFont;
    const int dpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 0;
    // Worked out from the point size, not from the rounded screen height: 100 tenths at 600 pixels
    // per inch give -83.
    font.lfHeight =
        static_cast<std::int16_t>(-(base.pointSize * (dpi > 0 ? dpi : 300) / kTenthsPerInch));
    return find(font, base.pointSize, true);
}

const ReportFont* ReportFontCache::styled(const ReportFont& base, const ItemStyle& style) {
    if (!style.bold && !style.italic && !style.underline)
        return &base;
    LOGFONT font = base.logFont;
    if (style.bold)
        font.lfWeight = kBoldWeight;
    if (style.italic)
        font.lfItalic = 1;
    if (style.underline)
        font.lfUnderline = 1;
    return find(font, base.pointSize, base.printer);
}

ReportFontCache& reportFonts() {
    return programPart<ReportFontCache>();
}
