/*
 * Does the arithmetic of scrolling without touching a window. Steps change the position through
 * moveTo, which keeps it at 0 or above, and the range functions give the scroll bars their
 * maximum.
 */
#include "main/reports/report_scroll.h"

#include <algorithm>

namespace {

// A report shorter than the window has nothing to scroll: the end of the report is then its
// start, never a position above row 0.
bool moveTo(int& position, int wanted) {
    wanted = std::max(wanted, 0);
    if (wanted == position)
        return false;
    position = wanted;
    return true;
}

// With 10 rows visible and a last row of 25, position 0 goes to 10, and 10 goes to 16, which shows
// rows 16 to 25. A negative result for a short report is raised to 0 by moveTo.
int pageForward(int position, int visible, int last) {
    if (position + 2 * visible > last)
        return last - visible + 1;
    return position + visible;
}

// With the same numbers the maximum is 15, and a position of 16 is pulled back to it.
int range(int& position, int visible, int last) {
    if (visible < last) {
        position = std::min(position, last - visible);
        return last - visible;
    }
    position = 0;
    return 0;
}

} // namespace

bool ReportScroll::lineDown() {
    // The step is still allowed at maxRow - visibleRows, so it can reach the position where the
    // last row is wholly shown.
    return vScroll <= maxRow - visibleRows && moveTo(vScroll, vScroll + 1);
}

bool ReportScroll::lineUp() {
    return vScroll > 0 && moveTo(vScroll, vScroll - 1);
}

bool ReportScroll::pageDown() {
    return moveTo(vScroll, pageForward(vScroll, visibleRows, maxRow));
}

bool ReportScroll::pageUp() {
    return moveTo(vScroll, vScroll - visibleRows);
}

bool ReportScroll::bottom() {
    return moveTo(vScroll, maxRow - visibleRows + 1);
}

bool ReportScroll::top() {
    return moveTo(vScroll, 0);
}

bool ReportScroll::columnRight() {
    return hScroll < maxColumn - visibleColumns && moveTo(hScroll, hScroll + 1);
}

bool ReportScroll::columnLeft() {
    return hScroll > 0 && moveTo(hScroll, hScroll - 1);
}

bool ReportScroll::pageRight() {
    return moveTo(hScroll, pageForward(hScroll, visibleColumns, maxColumn));
}

bool ReportScroll::pageLeft() {
    return moveTo(hScroll, hScroll - visibleColumns);
}

bool ReportScroll::rightmost() {
    return moveTo(hScroll, maxColumn - visibleColumns + 1);
}

bool ReportScroll::leftmost() {
    return moveTo(hScroll, 0);
}

bool ReportScroll::setRow(int row) {
    return moveTo(vScroll, row);
}

bool ReportScroll::setColumn(int column) {
    return moveTo(hScroll, column);
}

int ReportScroll::verticalRange() {
    return range(vScroll, visibleRows, maxRow);
}

int ReportScroll::horizontalRange() {
    return range(hScroll, visibleColumns, maxColumn);
}
