#pragma once

#include "classlib/framework/window.h"

class Graph;

// The small floating child window in which a chart draws its legend. It has a caption and a
// system menu: the user drags it anywhere inside the chart window (which moves the printed
// legend accordingly) and closes it (which turns the legend off).
class LegendWindow final : public WinWindow {
public:
    LegendWindow(const char* classNameText, const char* titleText, winsys::DWORD styleBits,
                 winsys::HWND parentWindow, winsys::HINSTANCE instanceHandle,
                 winsys::HMENU menuHandle, Graph* graph);

    void paint() override;
    Graph* GetGraph() const { return graph_; }

private:
    Graph* graph_;
};

// The window procedure of the class "GRAPH:LEGEND".
winsys::LRESULT GRAPHLEGENDPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                                winsys::LPARAM lParam);

// Registers the class "GRAPH:LEGEND" for `instance`; registering it again is harmless.
void RegisterLegendClass(winsys::HINSTANCE instance);
