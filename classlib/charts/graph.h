#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/framework/global_stor.h"
#include "platform/gui/gdi.h"
#include "platform/gui/window.h"

class GraphSegQueue;
class LegendWindow;
class WinWindow;

// The window class of every chart's floating legend.
inline constexpr char kLegendClassName[] = "GRAPH:LEGEND";

// A titled chart of a fixed number of named categories, with three fonts, an optional floating
// legend window and printing. Everything it draws is sized from the target's width and height,
// so the same chart fills a window of any size and a printed page.
//
// The chart owns its fonts, pens, brushes, legend window and hit-test records; they are made on
// first use and released by the destructor. Indexes outside the counts given at construction
// are outside the contract.
class Graph : public WinGlobalStor {
public:
    // Texts keep at most these many characters (the rest is cut).
    static constexpr int kTitleLength = 39;
    static constexpr int kNameLength = 29;

    enum FontKind { kTitleFont = 0, kAxisFont = 1, kLegendFont = 2, kFontCount = 3 };

    // `parent` is the window that will show the chart (its instance registers the legend's
    // window class); null for a chart that is only drawn into device contexts.
    Graph(const char* title, int categories, winsys::HWND parent);
    virtual ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // ---- Contents ----
    void SetTitle(const char* text);
    const char* GetTitle() const { return title_.c_str(); }
    int GetCategoryCount() const { return static_cast<int>(categories_.size()); }
    void SetCatName(int index, const char* name);
    const char* GetCatName(int index) const;
    // 0 = no reference line.
    void SetCatRef(int index, std::int64_t value);
    std::int64_t GetCatRef(int index) const;

    // ---- Fonts: `which` is a FontKind; 3 or more is ignored ----
    // Deletes that font's handle and keeps the description; the size in tenths of a point, 0 to
    // compute it from the description at the next drawing.
    void SetFont(int which, const winsys::LOGFONT& font, int pointSize);
    // The font handle, or null when it has not been made yet (or `which` is out of range).
    winsys::HFONT GetFont(int which) const;
    const winsys::LOGFONT& GetFontDescription(int which) const;
    int GetFontPointSize(int which) const;

    // ---- Drawing ----
    // Draws the whole chart into the window's client area through its shared device context
    // (a paint handler lends its paint context first), then makes the legend window if wanted.
    void Write(WinWindow& window);
    // Draws the whole chart into any device context of the given size. `status` non-zero while
    // drawing may go on; a drawing step that finds it 0 stops.
    void WriteToDC(winsys::HDC hdc, std::uint16_t& status, winsys::SIZE size);
    // Draws the chart on a printer page, and the legend where the legend window stands (at the
    // top left for a chart that was never shown in a window and wants a legend). The hit-test
    // records of the window's last drawing are kept.
    void Print(winsys::HDC hdc, std::uint16_t& status);
    // Draws the framed legend on a page of the given size at the legend window's relative
    // place, or at the top left when no window shows the chart.
    void PrintLegend(winsys::HDC hdc, std::uint16_t& status, winsys::SIZE page);

    // Slot operations; the empty ones are filled in by the chart kinds.
    virtual void WriteXAxis(winsys::SIZE size, winsys::HDC hdc, std::uint16_t& status);
    virtual void WriteYAxis(winsys::SIZE size, winsys::HDC hdc, std::uint16_t& status);
    virtual void WriteChartData(winsys::SIZE size, winsys::HDC hdc, std::uint16_t& status);
    // Draws the legend entries with their icons, the first at `origin`.
    virtual void WriteLegend(winsys::HDC hdc, winsys::POINT origin);
    virtual void WriteLegendIcon(winsys::HDC hdc, const winsys::RECT& rect, int category);
    // The category's colour and fill (hatched brush style with the hatch, or solid).
    virtual void SetRectBrush(int category, const winsys::LOGBRUSH& brush);
    virtual void GetRectBrush(int category, winsys::LOGBRUSH& brush) const;
    // The category and group under `point` (client coordinates of `window`) in the last
    // drawing: true when one was hit.
    virtual bool FindGraphCat(winsys::POINT point, int& category, int& group, WinWindow& window);
    // The same against the last drawing into `hdc`'s coordinates (no window needed).
    virtual bool FindGraphCat(winsys::POINT point, int& category, int& group, winsys::HDC hdc);

    // ---- Legend ----
    // Makes and shows the legend window as a child of `window` at its top-left corner.
    void CreateLegendWindow(WinWindow& window);
    // Resizes the legend window to its contents and repaints it, when the legend is wanted.
    void RedrawLegend();
    // Destroys the legend window if there is one (which turns the legend off).
    void DestroyLegend();
    // Called by the legend window as it is destroyed: forgets it and turns the legend off until
    // the main program shows it again.
    virtual void LegendDestroyed();
    // The legend's width and height (in `rect.right` and `rect.bottom`). With a null `hdc` the
    // legend window's (or the screen's) context is used; a window's size includes its caption.
    void GetLegendSize(winsys::RECT& rect, winsys::HDC hdc, bool printing);
    LegendWindow* GetLegendWindow() const { return legendWindow_.get(); }
    bool legendWanted = true;

    // ---- Layout of the last drawing ----
    // Height of the band above (and below) the plot.
    int GetTitleBand() const { return titleBand_; }
    // Left and right margin of the plot (bar graphs).
    int GetAxisMargin() const { return axisMargin_; }

protected:
    // The hit-test records the chart kind keeps, so that printing can leave the window's alone.
    virtual GraphSegQueue* HitRecords() { return nullptr; }
    // Makes the fonts not made yet, computing their point sizes on the first screen drawing.
    void MakeFonts(winsys::HDC hdc);

    struct Category {
        std::string name;
        std::int64_t reference = 0;
    };

    std::string title_;
    std::vector<Category> categories_;
    winsys::HWND parent_ = nullptr;
    winsys::HPEN scalePen_ = nullptr;
    int scalePenWidth_ = 1;
    std::array<winsys::HFONT, kFontCount> fonts_{};
    std::array<winsys::LOGFONT, kFontCount> fontDescriptions_{};
    std::array<int, kFontCount> pointSizes_{};
    int titleBand_ = 0;
    int axisMargin_ = 0;
    // The chart window the legend lives in, for printing it at its relative place.
    winsys::HWND legendParent_ = nullptr;

private:
    friend class LegendWindow;
    std::unique_ptr<LegendWindow> legendWindow_;
};
