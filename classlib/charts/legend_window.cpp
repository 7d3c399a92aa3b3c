/*
 * Runs the floating legend window. The window procedure binds each new HWND to its LegendWindow,
 * sizes the window to the legend, and passes move, size and paint messages on to that object.
 * Measuring and drawing are left to the chart, to which painting lends its device context. At
 * destruction the link is cut before the chart is told, because the chart then frees the object.
 */
#include "classlib/charts/legend_window.h"

#include "classlib/charts/graph.h"

using namespace winsys;

LegendWindow::LegendWindow(const char* classNameText, const char* titleText, DWORD styleBits,
                           HWND parentWindow, HINSTANCE instanceHandle, HMENU menuHandle,
                           Graph* graph)
    : WinWindow(classNameText, titleText, styleBits, parentWindow, instanceHandle, menuHandle),
      graph_(graph) {}

void LegendWindow::paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // Lend the paint context, so that the legend's own measuring finds the same context.
    const bool lent = !cachedDC;
    // A context that is already cached stays in place; only an empty slot is filled, with a use
    // count of 1.
    if (lent) {
        cachedDC = hdc;
        dcUseCount = 1;
    }
    graph_->WriteLegend(hdc, POINT{0, 0});
    // The loan ends before EndPaint, after which hdc is no longer valid.
    if (cachedDC == hdc) {
        cachedDC = nullptr;
        dcUseCount = 0;
    }
    EndPaint(hwnd, &ps);
}

LRESULT GRAPHLEGENDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        auto* legend = static_cast<LegendWindow*>(WinWindow::FromCreateStruct(lParam));
        // Returning -1 from WM_CREATE makes the window's creation fail.
        if (!legend)
            return -1;
        legend->Bind(hwnd);
        RECT size{};
        legend->GetGraph()->GetLegendSize(size, nullptr, false);
        MoveWindow(hwnd, 0, 0, static_cast<int>(size.right), static_cast<int>(size.bottom), TRUE);
        return 0;
    }
    case WM_DESTROY:
        if (auto* legend = static_cast<LegendWindow*>(WinWindow::FromWindow(hwnd))) {
            SetWindowLong(hwnd, 0, 0);
            // The chart frees the object: nothing of it may be touched after this.
            legend->GetGraph()->LegendDestroyed();
        }
        return 0;
    case WM_MOVE:
    case WM_SIZE:
    case WM_PAINT:
        if (auto* legend = static_cast<LegendWindow*>(WinWindow::FromWindow(hwnd))) {
            legend->HandleCommon(message, wParam, lParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterLegendClass(HINSTANCE instance) {
    WNDCLASS wc;
    wc.style = 0;
    wc.lpfnWndProc = GRAPHLEGENDPROC;
    // Room for the long at offset 0, which WM_DESTROY clears.
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kLegendClassName;
    RegisterClass(&wc);
}
