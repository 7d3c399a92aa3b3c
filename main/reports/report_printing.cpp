/*
 * Draws a report's items on a printer, using the page starts that ReportItems works out from the
 * printer font's line height. The items are walked once in their stored order, and a new page is
 * begun when an item lies at or beyond the next start.
 */
#include "main/reports/report_printing.h"

#include <algorithm>

#include "main/reports/report_font.h"
#include "platform/gui/printing.h"

using namespace winsys;

winsys::COLORREF defaultTextColour() {
    return GetSysColor(COLOR_WINDOWTEXT);
}

void printReportItems(HDC hdc, const ReportItems& items, const ReportFont& windowFont,
                      const std::uint16_t* printing) {
    ReportFontCache& fonts = reportFonts();
    const ReportFont* printFont = fonts.forPrinter(windowFont, hdc);
    HFONT previous = SelectObject(hdc, printFont->handle);
    TEXTMETRIC metrics;
    GetTextMetrics(hdc, &metrics);
    const int lineHeight = std::max(1, metrics.tmHeight + metrics.tmExternalLeading);
    const int columnWidth = std::max(1, metrics.tmAveCharWidth);
    // Measured with the printer font selected above, since a page holds a different number of rows
    // than the window.
    const int linesPerPage = std::max(1, GetDeviceCaps(hdc, VERTRES) / lineHeight);
    const std::vector<int> starts = items.pageStarts(linesPerPage);

    std::size_t page = 0;
    HFONT selected = printFont->handle;
    for (const ReportItem& item : items.items()) {
        // Read again for each item, so a cancel takes effect in the middle of a page.
        if (!*printing)
            break;
        while (page + 1 < starts.size() && item.effectiveRow() >= starts[page + 1]) {
            Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
            ++page;
        }
        const int pageStart = starts[page];
        if (item.isIcon() || item.effectiveRow() < pageStart)
            continue;
        const ReportFont* font = item.itemFont ? fonts.forPrinter(*item.itemFont, hdc)
                                               : fonts.styled(*printFont, item.style);
        if (font->handle != selected) {
            SelectObject(hdc, font->handle);
            selected = font->handle;
        }
        SetTextColor(hdc, item.hasColour ? item.colour : defaultTextColour());
        // Rows count from the top of the current page: row 12 on a page starting at 9 is drawn 3
        // lines down.
        const int y = (item.effectiveRow() - pageStart) * lineHeight;
        if (item.style.rightAligned) {
            SetTextAlign(hdc, TA_RIGHT);
            // TA_RIGHT takes the right edge of the text, which is the end of the item's column.
            TextOut(hdc, (item.column + 1) * columnWidth, y, item.text.c_str(), item.textLength());
        } else {
            SetTextAlign(hdc, TA_LEFT);
            TextOut(hdc, item.column * columnWidth, y, item.text.c_str(), item.textLength());
        }
    }
    Escape(hdc, *printing ? NEWFRAME : ABORTDOC, 0, nullptr, nullptr);
    Escape(hdc, ENDDOC, 0, nullptr, nullptr);
    // Puts the caller's font back, so the context no longer holds a cached one.
    SelectObject(hdc, previous);
}
