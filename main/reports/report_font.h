#pragma once

#include <memory>
#include <vector>

#include "main/reports/report_items.h"
#include "platform/gui/gdi.h"

// A font of the report windows, kept in the one cache that all windows and the frame share, so
// that styled items do not make a font each time they are painted. Fonts of the cache live
// until the program ends.
class ReportFont {
public:
    winsys::LOGFONT logFont{};
    // Tenths of a point.
    int pointSize = 0;
    // The height was computed for a printer.
    bool printer = false;
    winsys::HFONT handle = nullptr;
};

class ReportFontCache {
public:
    ReportFontCache() = default;
    ~ReportFontCache();
    ReportFontCache(const ReportFontCache&) = delete;
    ReportFontCache& operator=(const ReportFontCache&) = delete;

    // A screen font of `face` at `tenths` of a point.
    const ReportFont* fromFace(const char* face, int tenths);
    // A screen font as `font` describes it; the point size follows from its height.
    const ReportFont* fromLogFont(const winsys::LOGFONT& font);
    // `base` at its point size for the printer `hdc`.
    const ReportFont* forPrinter(const ReportFont& base, winsys::HDC hdc);
    // `base` with weight 700, italic and underline as the style asks.
    const ReportFont* styled(const ReportFont& base, const ItemStyle& style);
    // Deletes every font (the program's end; tests).
    void clear();
    int size() const { return static_cast<int>(fonts_.size()); }

private:
    const ReportFont* find(const winsys::LOGFONT& font, int pointSize, bool printer);

    std::vector<std::unique_ptr<ReportFont>> fonts_;
};

ReportFontCache& reportFonts();

// The screen's pixels per inch, vertically.
int screenPixelsPerInch();
