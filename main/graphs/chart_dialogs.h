#pragma once

#include "platform/gui/dialog.h"

class ChartWindow;

// The chart windows' own dialogs: a new chart title, the bar graph's pens and scale, and one
// category's colour, pattern and name. Each is opened on the window whose chart it changes,
// repaints it on OK and answers 1 then, 0 for Cancel.

int openGraphTitleDialog(ChartWindow& window);
int openGraphOptionsDialog(ChartWindow& window);
int openCategoryStyleDialog(ChartWindow& window, int category);

// What the style dialog is opened with.
struct CategoryStyleRequest {
    ChartWindow* window = nullptr;
    int category = 0;
};

winsys::BOOL NEWGRAPHTITLEPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                               winsys::LPARAM lParam);
winsys::BOOL GRAPHOPTIONPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                             winsys::LPARAM lParam);
winsys::BOOL GRAPHBARPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                          winsys::LPARAM lParam);
