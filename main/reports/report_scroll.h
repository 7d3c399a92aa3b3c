#pragma once

// The scroll position of a report window over its items, in rows and columns. Keyboard and
// page steps may reach one position beyond the scroll bar's maximum, where the last row (or
// column) is wholly in view.
struct ReportScroll {
    int maxRow = 0;
    int maxColumn = 0;
    int visibleRows = 0;
    int visibleColumns = 0;
    int vScroll = 0;
    int hScroll = 0;

    // Each step answers whether the position moved.
    bool lineDown();
    bool lineUp();
    bool pageDown();
    bool pageUp();
    bool bottom();
    bool top();
    bool columnRight();
    bool columnLeft();
    bool pageRight();
    bool pageLeft();
    bool rightmost();
    bool leftmost();
    bool setRow(int row);
    bool setColumn(int column);

    // The largest position of each scroll bar (0 when everything is in view); the position is
    // pulled back to it when it is beyond.
    int verticalRange();
    int horizontalRange();
};
