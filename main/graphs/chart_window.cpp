/*
 * Hosts a chart in an MDI child window: it paints, prints and resizes the chart, toggles its
 * legend and turns double clicks into reports. The chart is owned by the window, while the
 * settings are only pointed to until adoptSettings() takes them over. The trend and pie windows
 * differ in drillDown(), which finds the clicked category in the budget by its name in the chart
 * and opens a report on it using the settings.
 */
#include "main/graphs/chart_window.h"

#include <cstring>
#include <utility>

#include "classlib/charts/bar_graph.h"
#include "classlib/charts/pie_chart.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/report_actions.h"
#include "main/reports/trends_report.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "platform/gui/printing.h"

using namespace winsys;

namespace {

// The budget's category of exactly that name; null when there is none (renamed in the chart,
// or "Miscellaneous").
CategoryBase* categoryNamed(const std::string& name) {
    // The list can hold records of other kinds, which the cast skips. The comparison is
    // case-sensitive and the first match wins.
    for (BudgetRecord* record : budget().categories) {
        auto* category = dynamic_cast<CategoryBase*>(record);
        if (category && name == category->name)
            return category;
    }
    return nullptr;
}

} // namespace

ChartWindow::ChartWindow(FrameWindow* frameWindow, const char* classNameText, const char* caption,
                         ReportParameters* settings, std::unique_ptr<Graph> chart)
    : MdiChildWindow(frameWindow, classNameText, caption), settings_(settings),
      chart_(std::move(chart)) {}

ChartWindow::~ChartWindow() {
    // The chart's legend is a child of this window: it goes first.
    chart_.reset();
}

// Call this once, after the window has opened. Whoever held the settings before must then release
// them, or they are deleted twice.
void ChartWindow::adoptSettings() {
    ownedSettings_.reset(settings_);
}

ChartWindow* ChartWindow::open(std::unique_ptr<ChartWindow> window) {
    FrameWindow* owner = window ? window->frame : nullptr;
    if (!owner)
        return nullptr;
    // Read before the call, because moving the window into the argument may leave the pointer
    // null.
    const char* windowClass = window->className;
    return static_cast<ChartWindow*>(owner->openChild(std::move(window), windowClass));
}

ChartWindow* ChartWindow::fromHandle(HWND window) {
    if (!window)
        return nullptr;
    // Gives null for a window of another class as well.
    return dynamic_cast<ChartWindow*>(WinWindow::FromWindow(window));
}

void ChartWindow::replaceChart(std::unique_ptr<Graph> chart) {
    // This destroys the previous chart, so pointers to it must not be kept across the call.
    chart_ = std::move(chart);
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
    // The Category Styles popup lists the new chart's names.
    if (frame && frame->activeChild() == this)
        frame->switchMenu();
}

AxisChart* ChartWindow::axisChart() const {
    // Null for a chart without axes, and when there is no chart.
    return dynamic_cast<AxisChart*>(chart_.get());
}

void ChartWindow::paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // The chart draws through the window's shared context: the paint context is lent to it.
    if (!cachedDC) {
        cachedDC = hdc;
        dcUseCount = 1;
    }
    if (chart_)
        chart_->Write(*this);
    // Only a context lent above is taken back; one that was already cached stays with its user.
    // This must happen before EndPaint makes the handle invalid.
    if (cachedDC == hdc) {
        cachedDC = nullptr;
        dcUseCount = 0;
    }
    EndPaint(hwnd, &ps);
}

void ChartWindow::size(int x, int y, int width, int height) {
    MdiChildWindow::size(x, y, width, height);
    // Everything the chart draws is sized from the client area.
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void ChartWindow::print() {
    printWindow(*this, printerState().name, shell().resources);
}

// Falls back to the frame while this window has no handle of its own.
HWND ChartWindow::windowHandle() const {
    if (hwnd)
        return hwnd;
    return frame ? frame->hwnd : nullptr;
}

void ChartWindow::print(HDC hdc, std::uint16_t* printing) {
    if (chart_)
        chart_->Print(hdc, *printing);
    // The flag is read again after the chart has been drawn: non-zero ends the page, zero aborts
    // the job.
    Escape(hdc, *printing ? NEWFRAME : ABORTDOC, 0, nullptr, nullptr);
    Escape(hdc, ENDDOC, 0, nullptr, nullptr);
}

bool ChartWindow::mouseEvent(UINT message, POINT point) {
    int category = 0;
    int group = 0;
    // Any mouse message over a part of the chart counts as handled, but only a double click opens
    // a report.
    if (!chart_ || !chart_->FindGraphCat(point, category, group, *this))
        return false;
    // Adding the window's position turns the client point into the frame coordinates drillDown()
    // expects.
    if (message == WM_LBUTTONDBLCLK)
        drillDown(category, group, POINT{point.x + windowX, point.y + windowY});
    return true;
}

int ChartWindow::seriesCount() const {
    return chart_ ? chart_->GetCategoryCount() : 0;
}

std::string ChartWindow::seriesName(int index) const {
    return chart_ ? chart_->GetCatName(index) : std::string();
}

bool ChartWindow::legendShown() const {
    return chart_ && chart_->GetLegendWindow() != nullptr;
}

void ChartWindow::toggleLegend() {
    if (!chart_)
        return;
    if (chart_->GetLegendWindow()) {
        chart_->DestroyLegend();
        return;
    }
    chart_->legendWanted = true;
    chart_->CreateLegendWindow(*this);
}

// The legend is a window of its own, so invalidating this one doesn't repaint it.
void ChartWindow::redraw() {
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
    if (chart_)
        chart_->RedrawLegend();
}

TrendGraphWindow::TrendGraphWindow(FrameWindow* frameWindow, TrendGraphParameters* settings,
                                   std::unique_ptr<BarGraph> chart)
    : ChartWindow(frameWindow, kClassName, settings ? settings->title : "", settings,
                  std::move(chart)) {}

void TrendGraphWindow::drillDown(int category, int group, POINT inFrame) {
    const auto* s = dynamic_cast<const TrendGraphParameters*>(settings());
    if (!s)
        return;
    // The kind and the total follow the settings, so that a Recreate that switched them drills
    // down into what the graph now shows.
    CategoryBase* record = nullptr;
    // With the total shown there is no single category, and the record stays null. Otherwise a
    // series whose name isn't in the budget does nothing.
    if (!s->showTotal) {
        record = categoryNamed(seriesName(category));
        if (!record)
            return;
    }
    // The group index and the income flag share one number; the flag is added when the graph shows
    // income.
    const std::int32_t extra = group | (s->showExpenses ? 0 : kIncomeMonthFlag);
    monthDrillDownAction(record, extra, *this, inFrame);
}

PieChartWindow::PieChartWindow(FrameWindow* frameWindow, PieChartParameters* settings,
                               std::unique_ptr<PieChart> chart)
    : ChartWindow(frameWindow, kClassName, settings ? settings->title : "", settings,
                  std::move(chart)) {}

void PieChartWindow::drillDown(int category, int, POINT inFrame) {
    const auto* s = dynamic_cast<const PieChartParameters*>(settings());
    if (!s)
        return;
    // Pie labels carry a suffix after the name, which has to go before the lookup.
    CategoryBase* record = categoryNamed(categoryNameOfLabel(seriesName(category)));
    if (!record)
        return;
    auto drill = std::make_unique<TransactionReportParameters>(
        messages().text(msg::kTransactionDetailTitle));
    drill->rangeStart = s->rangeStart;
    drill->rangeEnd = s->rangeEnd;
    drill->showDetail = 1;
    drill->showIncome = s->showExpenses ? 0 : 1;
    drill->byCategory = 1;
    drill->toPrinter = 0;
    // Offsets the report from the clicked point.
    drill->windowX = static_cast<std::int16_t>(inFrame.x + kDrillOffset);
    drill->windowY = static_cast<std::int16_t>(inFrame.y + kDrillOffset);
    drill->select(record->id);
    // The new window owns the settings once it is shown.
    if (drill->generate(nullptr) == 1)
        drill.release();
}

std::string categoryNameOfLabel(const std::string& label) {
    // Cuts at the last blank, so names may contain blanks: "Car Repair 12%" gives "Car Repair". A
    // label without a blank is returned whole.
    const std::size_t blank = label.rfind(' ');
    return blank == std::string::npos ? label : label.substr(0, blank);
}
