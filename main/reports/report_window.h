#pragma once

#include <cstdint>
#include <memory>

#include "classlib/values/date_time.h"
#include "main/reports/report_font.h"
#include "main/reports/report_items.h"
#include "main/reports/report_scroll.h"
#include "main/shell/mdi_child.h"
#include "main/shell/printing.h"

class FrameWindow;

// The MDI child that shows a text report: the items a generator added, painted in the window
// font, scrolled by rows and columns, printed page by page, copied to the clipboard as
// tab-separated rows. It keeps the settings it was built from, for Refresh, Memorize and
// Recreate.
class ReportWindow : public MdiChildWindow, public PrintableWindow, public ReportHost {
public:
    static constexpr const char* kClassName = "VARNOLT:REPORT";

    // A window of `caption` over `settings` (not yet owned: see adoptSettings) in `font`, or in
    // the frame's current font when none is given.
    ReportWindow(FrameWindow* frameWindow, const char* caption, ReportParameters* settings,
                 const ReportFont* font = nullptr);
    ~ReportWindow() override;

    // The window deletes the settings when it is destroyed.
    void adoptSettings();
    // Forgets the settings without deleting them (a window that was never shown).
    void releaseSettings();

    int kind() const override { return report; }
    ReportParameters* reportParameters() const override { return settings_; }
    ReportParameters* settings() const override { return settings_; }
    winsys::HWND handle() const override { return hwnd; }

    void paint() override;
    void setTitle(const char* text) override;
    void size(int x, int y, int width, int height) override;
    void verticalScroll(winsys::WPARAM code, winsys::LPARAM lParam) override;
    void horizontalScroll(winsys::WPARAM code, winsys::LPARAM lParam) override;
    void keyPressed(int key) override;
    // Prints on the current printer behind the printing box.
    void print() override;
    void prepareForRemoval() override;
    void copyToClipboard() override;
    void setScreenFont(const winsys::LOGFONT& font) override;
    bool mouseEvent(winsys::UINT message, winsys::POINT point) override;

    // PrintableWindow: a window that is printed without being shown borrows the frame for the
    // printing box.
    winsys::HWND windowHandle() const override;
    void print(winsys::HDC hdc, std::uint16_t* printing) override;

    // Generators: the items, reserved once per build (with "Insufficient Storage" when even
    // the bookkeeping cannot be had), and the window brought up to date after a rebuild.
    ReportItems& items() { return items_; }
    const ReportItems& items() const { return items_; }
    bool reserveItems(std::size_t capacity = ReportItems::kCapacity);
    void clearItems();
    void refreshView();
    ItemMetrics itemMetrics() const;
    // Creates the window in the frame at (x, y) with the size the report needs, fitted into the
    // frame's client area, or where the system places it when x is -32768; the frame keeps it.
    // Null when it could not be made (the window object is then gone).
    static ReportWindow* open(std::unique_ptr<ReportWindow> window, int x, int y);

    // The month a trends report counts from.
    virtual Date referenceMonth(int months) const;

    // The selected item follows `index` (-1: none), repainting what changed.
    void selectItem(int index);
    // Runs the action of the item at `index` at `point` (in the window).
    void runAction(int index, winsys::POINT point);
    // Lets the user choose the item's font and colour; the report is laid out again on OK.
    void chooseItemFont(int index);

    const ReportFont* font() const { return font_; }
    const ReportScroll& scroll() const { return scroll_; }
    int lineHeight() const { return lineHeight_; }
    int columnWidth() const { return columnWidth_; }

    // The frame's list holds windows of other kinds too.
    static ReportWindow* fromHandle(winsys::HWND window);

private:
    void measure();
    void updateVisible();
    void setScrollRanges();
    void paintRows(winsys::HDC hdc, int first, int last);
    void paintItem(winsys::HDC hdc, const ReportItem& item);
    void repaintItem(int index);
    bool itemVisible(const ReportItem& item) const;
    void afterScroll(bool moved, bool lineStep);

    ReportParameters* settings_ = nullptr;
    std::unique_ptr<ReportParameters> ownedSettings_;
    ReportItems items_;
    ReportScroll scroll_;
    const ReportFont* font_ = nullptr;
    winsys::TEXTMETRIC metrics_{};
    int lineHeight_ = 16;
    int columnWidth_ = 8;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int topMargin_ = 0;
    bool inScrollUpdate_ = false;
};

// The trends report's window: its months count from the settings' start date (or from the date
// it was made with when it has no settings).
class TrendsReportWindow final : public ReportWindow {
public:
    TrendsReportWindow(FrameWindow* frameWindow, const char* caption, ReportParameters* settings,
                       const Date& start, const ReportFont* font = nullptr);
    Date referenceMonth(int months) const override;

private:
    Date start_;
};
