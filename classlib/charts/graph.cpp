/*
 * Runs the common course of a chart drawing: fonts, title, axes, data, and then the legend, with
 * the chart kinds filling in the virtual steps. Window and printer share WriteToDC; Print
 * temporarily exchanges the fonts and hit-test records around it and puts the window's state back.
 * The title comes first because it sets the band height the later steps build on. Legend size and
 * legend drawing use the same font metrics, so their formulas have to change together.
 */
#include "classlib/charts/graph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "classlib/charts/graph_seg.h"
#include "classlib/charts/legend_window.h"
#include "classlib/framework/window.h"

using namespace winsys;

namespace {

constexpr int kScalePenStartWidth = 2;
constexpr int kTwipsPerInchTenths = 720; // tenths of a point per inch
constexpr char kLegendTitle[] = "Legend";
// Style of the legend window: a child with a caption and a system menu.
constexpr DWORD kLegendStyle = WS_CHILD | WS_CAPTION | WS_SYSMENU;

// Reads at most `length` characters, so a longer text needs no terminator within that range. Null
// gives an empty string.
std::string cut(const char* text, int length) {
    if (!text)
        return {};
    return std::string(text, strnlen(text, static_cast<std::size_t>(length)));
}

LOGFONT defaultFont(int height, int weight) {
    LOGFONT font;
    font.lfHeight = static_cast<std::int16_t>(height);
    font.lfWeight = static_cast<std::int16_t>(weight);
    return font;
}

int textWidth(HDC hdc, const std::string& text) {
    SIZE size;
    GetTextExtentPoint(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
}

// The resolution the fonts' point sizes are computed at when no screen drawing has done it.
int screenPixelsY() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

} // namespace

Graph::Graph(const char* title, int categories, HWND parent)
    : title_(cut(title, kTitleLength)),
      categories_(static_cast<std::size_t>(std::max(categories, 0))),
      parent_(parent), fontDescriptions_{defaultFont(30, FW_BOLD), defaultFont(15, FW_NORMAL),
                                         defaultFont(15, FW_NORMAL)} {
    scalePen_ = CreatePen(PS_SOLID, kScalePenStartWidth, RGB(0, 0, 0));
    if (parent)
        RegisterLegendClass(reinterpret_cast<HINSTANCE>(GetWindowLong(parent, GWL_HINSTANCE)));
}

Graph::~Graph() {
    // The window goes first, while the fonts it may draw with still exist. A derived class's part
    // is already destroyed here, so a LegendDestroyed call arriving now runs Graph's own version.
    DestroyLegend();
    legendWindow_.reset();
    for (HFONT& font : fonts_)
        if (font)
            DeleteObject(font);
    if (scalePen_)
        DeleteObject(scalePen_);
}

void Graph::SetTitle(const char* text) {
    title_ = cut(text, kTitleLength);
}

void Graph::SetCatName(int index, const char* name) {
    categories_[static_cast<std::size_t>(index)].name = cut(name, kNameLength);
}

const char* Graph::GetCatName(int index) const {
    return categories_[static_cast<std::size_t>(index)].name.c_str();
}

void Graph::SetCatRef(int index, std::int64_t value) {
    categories_[static_cast<std::size_t>(index)].reference = value;
}

std::int64_t Graph::GetCatRef(int index) const {
    return categories_[static_cast<std::size_t>(index)].reference;
}

// The screen font is made from the description's height; `pointSize` sets the printed size. Giving
// 0 has it derived from that height.
void Graph::SetFont(int which, const LOGFONT& font, int pointSize) {
    if (which < 0 || which >= kFontCount)
        return;
    const auto i = static_cast<std::size_t>(which);
    if (fonts_[i])
        DeleteObject(fonts_[i]);
    fonts_[i] = nullptr;
    fontDescriptions_[i] = font;
    pointSizes_[i] = pointSize;
}

HFONT Graph::GetFont(int which) const {
    if (which < 0 || which >= kFontCount)
        return nullptr;
    return fonts_[static_cast<std::size_t>(which)];
}

const LOGFONT& Graph::GetFontDescription(int which) const {
    return fontDescriptions_[static_cast<std::size_t>(std::clamp(which, 0, kFontCount - 1))];
}

int Graph::GetFontPointSize(int which) const {
    if (which < 0 || which >= kFontCount)
        return 0;
    return pointSizes_[static_cast<std::size_t>(which)];
}

// Fonts that exist are skipped, which is how Print gets its own fonts through the drawing
// unchanged. A height of 30 at 96 dots per inch gives 30 * 720 / 96 = 225, that is 22.5 points; a
// height of 15 gives 112, the half being cut.
void Graph::MakeFonts(HDC hdc) {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i])
            continue;
        fonts_[i] = CreateFontIndirect(&fontDescriptions_[i]);
        if (pointSizes_[i] == 0) {
            int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
            if (dpi <= 0)
                dpi = screenPixelsY();
            pointSizes_[i] = std::abs(fontDescriptions_[i].lfHeight) * kTwipsPerInchTenths / dpi;
        }
    }
}

void Graph::Write(WinWindow& window) {
    HDC hdc = window.GETDC(0);
    RECT client{};
    GetClientRect(window.hwnd, &client);
    std::uint16_t status = 1;
    if (hdc)
        WriteToDC(hdc, status, SIZE{client.right, client.bottom});
    window.RELEASEDC(hdc);
    // A legend the user closed is not made again, because LegendDestroyed clears `legendWanted`.
    if (!legendWindow_ && legendWanted)
        CreateLegendWindow(window);
}

void Graph::WriteToDC(HDC hdc, std::uint16_t& status, SIZE size) {
    const int width = static_cast<int>(size.cx);
    const int height = static_cast<int>(size.cy);
    // Whatever the drawing selects is given back, so that the chart can delete its objects.
    const int saved = SaveDC(hdc);
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    // Fonts must exist before the title is measured, as its height becomes the title band.
    MakeFonts(hdc);
    SelectObject(hdc, fonts_[kTitleFont]);
    if (!title_.empty()) {
        SIZE extent;
        GetTextExtentPoint(hdc, title_.c_str(), static_cast<int>(title_.size()), &extent);
        titleBand_ = static_cast<int>(extent.cy);
        SetTextAlign(hdc, TA_LEFT | TA_TOP);
        TextOut(hdc, width / 2 - static_cast<int>(extent.cx) / 2, 0, title_.c_str(),
                static_cast<int>(title_.size()));
    } else {
        // Without a title the plot still gets a band: 40 for a height of 400.
        titleBand_ = height / 10;
    }
    WriteXAxis(size, hdc, status);
    // A step that sets `status` to 0 ends the drawing, but the device context is still restored
    // below.
    if (status)
        WriteYAxis(size, hdc, status);
    if (status)
        WriteChartData(size, hdc, status);
    RestoreDC(hdc, saved);
}

// Prints with temporary fonts scaled to the page. The screen handles are set aside, not deleted,
// and return at the end; one that was null returns as null and is made at the next screen drawing.
void Graph::Print(HDC hdc, std::uint16_t& status) {
    const SIZE page{GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES)};
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    const int screenDpi = screenPixelsY();
    std::array<HFONT, kFontCount> screenFonts = fonts_;
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        // Computed from the screen's resolution here, because the description's height is in
        // screen pixels; the printer's resolution would make the text far too small.
        if (pointSizes_[i] == 0)
            pointSizes_[i] =
                std::abs(fontDescriptions_[i].lfHeight) * kTwipsPerInchTenths / screenDpi;
        LOGFONT printerFont = fontDescriptions_[i];
        // 225 tenths of a point at 600 dots per inch become 225 * 600 / 720 = 187 pixels.
        printerFont.lfHeight =
            static_cast<std::int16_t>(pointSizes_[i] * dpi / kTwipsPerInchTenths);
        // Width 0 lets GDI pick the width that suits the new height.
        printerFont.lfWidth = 0;
        fonts_[i] = CreateFontIndirect(&printerFont);
    }
    // The window's hit tests go on answering for the window, not for the page.
    GraphSegQueue pageRecords;
    GraphSegQueue* records = HitRecords();
    // The page's bars or segments go into the empty local queue, which is discarded on return.
    if (records)
        records->swap(pageRecords);
    // The page drawing overwrites both values, so they are kept for the window's layout.
    const int band = titleBand_;
    const int margin = axisMargin_;
    WriteToDC(hdc, status, page);
    // A chart never shown in a window prints the legend it would show, at the top left.
    const bool legendShown = legendWindow_ || (!legendParent_ && legendWanted);
    if (legendShown && status)
        PrintLegend(hdc, status, page);
    if (records)
        records->swap(pageRecords);
    titleBand_ = band;
    axisMargin_ = margin;
    // The drawing steps have restored the device context by now, so the printer fonts are no
    // longer selected and can be deleted.
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i])
            DeleteObject(fonts_[i]);
        fonts_[i] = screenFonts[i];
    }
}

void Graph::PrintLegend(HDC hdc, std::uint16_t&, SIZE page) {
    int x = 0;
    int y = 0;
    RECT chartWindow{};
    if (legendWindow_ && legendParent_ && GetClientRect(legendParent_, &chartWindow) &&
        chartWindow.right > 0 && chartWindow.bottom > 0) {
        // Scales the legend's place from window to page: x 100 in a window 800 wide lands at 600
        // on a page 4800 wide. The product is 64-bit so that large pages do not overflow it.
        x = static_cast<int>(std::int64_t{legendWindow_->windowX} * page.cx / chartWindow.right);
        y = static_cast<int>(std::int64_t{legendWindow_->windowY} * page.cy / chartWindow.bottom);
    }
    RECT legend{};
    GetLegendSize(legend, hdc, true);
    const int saved = SaveDC(hdc);
    SelectObject(hdc, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    SelectObject(hdc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    LOGFONT bold{};
    // Starts from the legend font in use, which during Print is the printer's, so the caption
    // matches the entries in size. The stored description serves when there is no such font.
    if (!GetObject(fonts_[kLegendFont], sizeof bold, &bold))
        bold = fontDescriptions_[kLegendFont];
    bold.lfWeight = FW_BOLD;
    HFONT boldFont = CreateFontIndirect(&bold);
    SelectObject(hdc, boldFont);
    SIZE caption;
    GetTextExtentPoint(hdc, kLegendTitle, static_cast<int>(std::strlen(kLegendTitle)), &caption);
    // A caption wider than the entries widens the frame.
    const int width = std::max(static_cast<int>(legend.right), static_cast<int>(caption.cx));
    const int ch = static_cast<int>(caption.cy);
    // One and a half caption heights are reserved above the entries, and WriteLegend starts at the
    // same offset: a caption of 20 puts them 30 below the frame's top.
    Rectangle(hdc, x, y, x + width, y + static_cast<int>(legend.bottom) + ch + ch / 2);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    SetBkColor(hdc, RGB(255, 255, 255));
    TextOut(hdc, x + width / 2, y + 1, kLegendTitle, static_cast<int>(std::strlen(kLegendTitle)));
    RestoreDC(hdc, saved);
    // Deleted after RestoreDC, which takes it out of the device context.
    DeleteObject(boldFont);
    WriteLegend(hdc, POINT{x, y + ch + ch / 2});
}

void Graph::WriteXAxis(SIZE, HDC, std::uint16_t&) {}
void Graph::WriteYAxis(SIZE, HDC, std::uint16_t&) {}
void Graph::WriteChartData(SIZE, HDC, std::uint16_t&) {}
void Graph::WriteLegendIcon(HDC, const RECT&, int) {}
void Graph::SetRectBrush(int, const LOGBRUSH&) {}

void Graph::GetRectBrush(int, LOGBRUSH& brush) const {
    brush = LOGBRUSH{};
}

bool Graph::FindGraphCat(POINT, int&, int&, WinWindow&) {
    return false;
}

bool Graph::FindGraphCat(POINT, int&, int&, HDC) {
    return false;
}

// With text height 16 and leading 2, a line is 18: icons are 16 square and start 9 from the left,
// names start at 36, and entries follow every 20. GetLegendSize counts on these distances.
void Graph::WriteLegend(HDC hdc, POINT origin) {
    const int saved = SaveDC(hdc);
    MakeFonts(hdc);
    SelectObject(hdc, fonts_[kLegendFont]);
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    TEXTMETRIC metrics;
    GetTextMetrics(hdc, &metrics);
    const int h = metrics.tmHeight;
    const int e = metrics.tmExternalLeading;
    const int line = h + e;
    const int ox = static_cast<int>(origin.x);
    const int oy = static_cast<int>(origin.y);
    for (int i = 0; i < GetCategoryCount(); ++i) {
        const int left = ox + line / 2;
        const int top = oy + e + i * (h + 2 * e);
        WriteLegendIcon(hdc, RECT{left, top, left + h, top + h}, i);
        const std::string& name = categories_[static_cast<std::size_t>(i)].name;
        TextOut(hdc, ox + 2 * line, top, name.c_str(), static_cast<int>(name.size()));
    }
    RestoreDC(hdc, saved);
}

// Tries the given context, then the legend window's, then the screen's. If none can be had, `rect`
// stays as the caller set it, so callers clear it first.
void Graph::GetLegendSize(RECT& rect, HDC hdc, bool printing) {
    HDC used = hdc;
    bool fromWindow = false;
    bool fromScreen = false;
    if (!used && legendWindow_ && legendWindow_->hwnd) {
        used = legendWindow_->GETDC(0);
        fromWindow = used != nullptr;
    }
    if (!used) {
        used = GetDC(nullptr);
        fromScreen = used != nullptr;
    }
    if (!used)
        return;
    const int saved = SaveDC(used);
    MakeFonts(used);
    SelectObject(used, fonts_[kLegendFont]);
    TEXTMETRIC metrics;
    GetTextMetrics(used, &metrics);
    const int h = metrics.tmHeight;
    const int e = metrics.tmExternalLeading;
    int widest = 0;
    for (const Category& category : categories_)
        widest = std::max(widest, textWidth(used, category.name));
    RestoreDC(used, saved);
    // Two lines hold the icon column, matching where WriteLegend puts the names, and 10 is spare
    // room at the right.
    rect.right = 2 * (h + e) + widest + 10;
    rect.bottom = GetCategoryCount() * (h + 2 * e);
    if (!printing)
        rect.bottom += GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER);
    // A borrowed context goes back the way it came; one passed in by the caller is left alone.
    if (fromWindow)
        legendWindow_->RELEASEDC(used);
    if (fromScreen)
        ReleaseDC(nullptr, used);
}

void Graph::CreateLegendWindow(WinWindow& window) {
    if (legendWindow_)
        return;
    legendWindow_ =
        std::make_unique<LegendWindow>(kLegendClassName, kLegendTitle, kLegendStyle, window.hwnd,
                                       window.GetInstance(), nullptr, this);
    legendParent_ = window.hwnd;
    if (!legendWindow_->Create()) {
        // After a failure `legendWanted` is unchanged, so the next Write tries again.
        legendWindow_.reset();
        return;
    }
    ShowWindow(legendWindow_->hwnd, SW_SHOW);
    legendWanted = true;
}

void Graph::RedrawLegend() {
    if (!legendWanted || !legendWindow_ || !legendWindow_->hwnd)
        return;
    RECT size{};
    GetLegendSize(size, nullptr, false);
    // Also moves the legend back to the parent's top-left corner, wherever it stood before.
    MoveWindow(legendWindow_->hwnd, 0, 0, static_cast<int>(size.right),
               static_cast<int>(size.bottom), TRUE);
    InvalidateRect(legendWindow_->hwnd, nullptr, TRUE);
}

void Graph::DestroyLegend() {
    // The IsWindow test covers a handle whose window is already gone, for example along with its
    // parent.
    if (legendWindow_ && legendWindow_->hwnd && IsWindow(legendWindow_->hwnd))
        DestroyWindow(legendWindow_->hwnd);
}

void Graph::LegendDestroyed() {
    // Deletes the LegendWindow object, so the caller must not use that object after this returns.
    legendWindow_.reset();
    legendWanted = false;
}
