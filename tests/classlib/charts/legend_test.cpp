/*
 * Checks how a bar graph's legend is measured, printed and shown in a window of its own. The
 * fixture registers one window class and gives each test a new parent window, to which the graph
 * can attach its legend. Expected positions are computed from the metrics of the legend font
 * instead of fixed pixel numbers, so they hold for whatever font is in use. The last test follows
 * one legend window from its creation by a drawing through a move and its destruction to its
 * explicit return.
 */
#include <gtest/gtest.h>

#include "classlib/charts/bar_graph.h"
#include "classlib/charts/legend_window.h"
#include "classlib/framework/window.h"
#include "tests/platform/gdi/gdi_test_support.h"

using namespace winsys;

namespace {

// Ties the WinWindow passed in the creation data to its handle during WM_CREATE, so the object
// knows its window before Create returns. The null check allows a window of this class without an
// object.
LRESULT chartWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        if (WinWindow* object = WinWindow::FromCreateStruct(lParam))
            object->Bind(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class LegendTest : public ::testing::Test {
protected:
    // Runs once for the suite: a class name can be registered only once, and it must exist before
    // SetUp creates a window of it.
    static void SetUpTestSuite() {
        ensureTestApplication();
        WNDCLASS wc;
        wc.lpfnWndProc = chartWindowProc;
        wc.cbWndExtra = 4;
        wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = "TEST:CHART";
        RegisterClass(&wc);
    }
    void SetUp() override {
        window = std::make_unique<WinWindow>("TEST:CHART", "Chart", WS_OVERLAPPEDWINDOW, nullptr,
                                             nullptr, nullptr);
        ASSERT_NE(window->Create(0, 0, 400, 300), nullptr);
    }
    void TearDown() override {
        // The window goes while the object bound to it still exists; the unique_ptr frees the
        // object only afterwards.
        if (IsWindow(window->hwnd))
            DestroyWindow(window->hwnd);
    }
    std::unique_ptr<WinWindow> window;
};

TEST_F(LegendTest, TheSizeFollowsTheNamesAndTheFont) {
    BarGraph chart("", 3, 1, window->hwnd);
    chart.SetCatName(0, "Food");
    chart.SetCatName(1, "A much longer name");
    chart.SetCatName(2, "Rent");
    Canvas canvas(10, 10);
    RECT printed{};
    chart.GetLegendSize(printed, canvas.dc, true);
    // The legend font must be selected before measuring, or the metrics would describe whatever
    // font the context held.
    SelectObject(canvas.dc, chart.GetFont(Graph::kLegendFont));
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc, &tm);
    SIZE widest;
    // 18 is the length of the text and must change with it, since this call takes a count and not
    // a terminator.
    GetTextExtentPoint(canvas.dc, "A much longer name", 18, &widest);
    const int h = tm.tmHeight;
    const int e = tm.tmExternalLeading;
    // With h = 16 and e = 0 the width is 32 plus the widest name plus 10, and three rows are 48
    // high.
    EXPECT_EQ(printed.right, 2 * (h + e) + widest.cx + 10);
    EXPECT_EQ(printed.bottom, 3 * (h + 2 * e));
    RECT windowed{};
    chart.GetLegendSize(windowed, canvas.dc, false);
    EXPECT_EQ(windowed.bottom,
              printed.bottom + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER));
}

TEST_F(LegendTest, PrintedLegendIsFramedWithItsIcons) {
    BarGraph chart("", 2, 1, nullptr);
    chart.SetCatName(0, "Food");
    chart.SetCatName(1, "Rent");
    Canvas page(400, 300);
    std::uint16_t status = 1;
    chart.PrintLegend(page.dc, status, SIZE{400, 300});
    // Without a legend window the legend stands at the top left.
    EXPECT_EQ(page.at(0, 0), kBlack) << "the frame";
    SelectObject(page.dc, chart.GetFont(Graph::kLegendFont));
    TEXTMETRIC tm;
    GetTextMetrics(page.dc, &tm);
    // The printed caption is bold, so its height is measured with a bold copy of the legend font.
    // The rows start one and a half caption heights down: a caption 16 high gives originY = 24.
    LOGFONT bold = chart.GetFontDescription(Graph::kLegendFont);
    bold.lfWeight = FW_BOLD;
    HFONT boldFont = CreateFontIndirect(&bold);
    SelectObject(page.dc, boldFont);
    SIZE caption;
    GetTextExtentPoint(page.dc, "Legend", 6, &caption);
    // A font must not be deleted while it is selected into a context, so a stock font takes its
    // place first.
    SelectObject(page.dc, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DeleteObject(boldFont);
    const int h = tm.tmHeight;
    const int e = tm.tmExternalLeading;
    const int originY = static_cast<int>(caption.cy + caption.cy / 2);
    for (int i = 0; i < 2; ++i) {
        // With h = 16, e = 0 and originY = 24 the second icon starts at (8, 40). Its fill is read
        // at the centre (16, 48) and its outline at (8, 48).
        const int left = (h + e) / 2;
        const int top = originY + e + i * (h + 2 * e);
        EXPECT_EQ(page.at(left + h / 2, top + h / 2), rgbOf(BrushChart::DefaultColor(i))) << i;
        EXPECT_EQ(page.at(left, top + h / 2), kBlack) << "icon outline " << i;
    }
}

TEST_F(LegendTest, TheWindowComesWithTheFirstDrawingAndStaysClosed) {
    BarGraph chart("Trends", 2, 3, window->hwnd);
    chart.SetCatName(0, "Food");
    chart.SetCatName(1, "Rent");
    chart.SetAmount(0, 0, 5);
    ShowWindow(window->hwnd, SW_SHOW);
    chart.Write(*window);
    LegendWindow* legend = chart.GetLegendWindow();
    ASSERT_NE(legend, nullptr);
    ASSERT_TRUE(IsWindow(legend->hwnd));
    EXPECT_EQ(GetParent(legend->hwnd), window->hwnd);
    EXPECT_EQ(legend->GetGraph(), &chart);
    EXPECT_FALSE(chart.Segments().empty()) << "the window's drawing recorded its bars";

    // The user drags the legend to the middle: the printed legend follows in proportion.
    RECT client{};
    GetClientRect(window->hwnd, &client);
    MoveWindow(legend->hwnd, client.right / 2, client.bottom / 2, 80, 60, TRUE);
    // A move reports the corner of the client area, which can lie inside a frame, hence at least
    // and not equal.
    EXPECT_GE(legend->windowX, client.right / 2);
    EXPECT_GE(legend->windowY, client.bottom / 2);
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    HDC pageDC = qt::createDeviceDC(&page, qt::DeviceKind::Printer);
    std::uint16_t status = 1;
    chart.Print(pageDC, status);
    qt::releaseDC(pageDC);
    // The position scales by page size over client size: 200 in a client area 400 wide lands at
    // 400 on the page 800 wide.
    const int x = static_cast<int>(std::int64_t{legend->windowX} * 800 / client.right);
    const int y = static_cast<int>(std::int64_t{legend->windowY} * 600 / client.bottom);
    EXPECT_EQ(page.pixel(x, y) | 0xFF000000u, kBlack) << "the frame's corner";

    // Closing it turns the legend off until the program shows it again.
    DestroyWindow(legend->hwnd);
    EXPECT_EQ(chart.GetLegendWindow(), nullptr);
    EXPECT_FALSE(chart.legendWanted);
    // A further drawing must respect legendWanted and not bring the window back; only the explicit
    // call below sets the flag again.
    chart.Write(*window);
    EXPECT_EQ(chart.GetLegendWindow(), nullptr);
    chart.CreateLegendWindow(*window);
    EXPECT_NE(chart.GetLegendWindow(), nullptr);
    EXPECT_TRUE(chart.legendWanted);
}

} // namespace
