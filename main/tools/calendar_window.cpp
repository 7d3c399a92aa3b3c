/*
 * Shows one month as a grid of day buttons with one day selected, and opens reports or new
 * transactions for that day. Keys, mouse clicks, the scroll bar and the month-step messages all
 * end in setDate, which keeps the date within range and decides how much to repaint. The selected
 * date determines the month grid, and layOut derives the cell sizes and the weekday font from it
 * and the client size. Painting and hit testing use those results, so layOut must run again
 * whenever the month or the size changes.
 */
#include "main/tools/calendar_window.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/budget.h"
#include "main/document/budget_file.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"

using namespace winsys;

namespace {

constexpr const char* kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr COLORREF kLight = RGB(192, 192, 192);
constexpr COLORREF kDark = RGB(128, 128, 128);
constexpr COLORREF kSelectedNumber = RGB(255, 0, 0);
// Scroll positions count months from scrollBase_, which stands at 0: six months back to five
// months ahead, a span of twelve.
constexpr int kScrollFirst = -6;
constexpr int kScrollLast = 5;
// A report opened by the mouse stands this far right of and below the click.
constexpr int kReportOffset = 5;
constexpr int kAccountsReport = 10;

// The go-to-date dialog.
constexpr int kDateField = 3;
// Four-digit years: "12/31/2026".
constexpr int kDateLength = 10;
constexpr int kGoToHelp = 63;
constexpr int kGoToButtons[] = {IDOK, IDCANCEL, kHelpButton};
constexpr DialogTraits kGoToTraits{kGoToHelp, kGoToButtons, {}};

Date monthStart(const Date& date) {
    return Date(date.month, 1, date.year);
}

// The difference of two indexes is the number of months between them: December 2024 is 24300 and
// January 2025 is 24301.
int monthIndex(const Date& date) {
    return date.year * 12 + date.month;
}

// Navigation stays within the calendar's years.
Date clamped(const Date& date) {
    // These limits must agree with calendarMonthInRange. A step back from January 1991 ends on 1
    // January 1991, whatever the day was.
    if (date.year < 1991)
        return Date(1, 1, 1991);
    if (date.year > 2099)
        return Date(12, 31, 2099);
    return date;
}

// Edits the caller's date through a reference, so that date must outlive the dialog. It changes
// only when OK is pressed with an acceptable entry.
struct GoToDate final : ProgramDialog {
    GoToDate(HWND hwnd, Date& date) : ProgramDialog(hwnd), target(date) {}
    DialogTraits traits() const override { return kGoToTraits; }
    bool open() override {
        SendDlgItemMessage(hwnd(), kDateField, EM_LIMITTEXT, kDateLength, 0);
        char text[Date::kShortTextSize];
        target.get_date(text);
        SetDlgItemText(hwnd(), kDateField, text);
        return true;
    }
    bool command(int id, WORD, HWND) override {
        if (id != IDOK)
            return false;
        Date read;
        const std::string text = controlText(hwnd(), kDateField, kDateLength);
        // An unreadable date and one outside the calendar's years are refused alike. Returning
        // true without EndDialog leaves the dialog open for another try.
        if (!read.set_date(text.c_str()) || !calendarMonthInRange(read)) {
            refuse(hwnd(), msg::kInvalidDate, kDateField);
            return true;
        }
        target = read;
        EndDialog(hwnd(), 1);
        return true;
    }
    Date& target;
};

} // namespace

BOOL GOTODATEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(hwnd, message, wParam, lParam, makeWithParameter<GoToDate, Date>);
}

// An empty date means today. The grid is worked out here, but the cells need a client size and
// wait for size() or the first paint.
CalendarWindow::CalendarWindow(FrameWindow* frameWindow, const Date& date)
    : MdiChildWindow(frameWindow, kClassName, ""),
      selected_(clamped(date.empty() ? today() : date)) {
    month_ = calendarMonth(selected_);
    scrollBase_ = monthStart(selected_);
    showMonthTitle();
}

// The font and pens are made on demand, so any of them may still be null.
CalendarWindow::~CalendarWindow() {
    if (dayFont_)
        DeleteObject(dayFont_);
    if (lightPen_)
        DeleteObject(lightPen_);
    if (darkPen_)
        DeleteObject(darkPen_);
}

void CalendarWindow::showMonthTitle() {
    char text[Date::kLongTextSize];
    selected_.get_month_year(text, false);
    setTitle(text);
}

void CalendarWindow::afterCreation() {
    resetScrollBar();
}

// Makes the selected month position 0. Without a window only the base is set; afterCreation calls
// this again to set up the bar itself.
void CalendarWindow::resetScrollBar() {
    scrollBase_ = monthStart(selected_);
    if (!hwnd)
        return;
    SetScrollRange(hwnd, SB_VERT, kScrollFirst, kScrollLast, FALSE);
    SetScrollPos(hwnd, SB_VERT, 0, TRUE);
}

void CalendarWindow::size(int x, int y, int width, int height) {
    MdiChildWindow::size(x, y, width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    layOut();
}

void CalendarWindow::layOut() {
    month_ = calendarMonth(selected_);
    cells_ = calendarCells(month_, clientWidth_, clientHeight_);
    // The old font is dropped first. If no new one can be fitted, dayFont_ stays null, and then
    // paint draws no grid and mouseEvent ignores the mouse.
    if (dayFont_)
        DeleteObject(dayFont_);
    dayFont_ = nullptr;
    if (!hwnd || cells_.cellWidth <= 0 || cells_.headerHeight <= 0)
        return;
    HDC hdc = GetDC(hwnd);
    LOGFONT logical{};
    // From the default height down, until "XXX" fits a weekday's cell.
    while (true) {
        HFONT font = CreateFontIndirect(&logical);
        HGDIOBJ old = SelectObject(hdc, font);
        SIZE extent{};
        GetTextExtentPoint(hdc, "XXX", 3, &extent);
        // The font must be out of the device context before it can be deleted.
        SelectObject(hdc, old);
        if (extent.cx < cells_.cellWidth - 2 && extent.cy < cells_.headerHeight - 2) {
            dayFont_ = font;
            break;
        }
        DeleteObject(font);
        // Height 0 asks for the default font, so its measured height becomes the starting point.
        // If that is 16, the next try is 15, and so on down; reaching 0 ends the search without a
        // font.
        if (logical.lfHeight == 0)
            logical.lfHeight = extent.cy;
        if (--logical.lfHeight <= 0)
            break;
    }
    ReleaseDC(hwnd, hdc);
}

// With cells of 100 by 80, a header of 40 and the 1st on a Wednesday, day 5 is in column 0 of row
// 1: left 0, top 120, right 100, bottom 200.
RECT CalendarWindow::cellRect(int day) const {
    RECT r;
    r.left = month_.column(day) * cells_.cellWidth;
    r.right = r.left + cells_.cellWidth;
    r.top = cells_.headerHeight + month_.row(day) * cells_.cellHeight;
    r.bottom = r.top + cells_.cellHeight;
    return r;
}

// Needs darkPen_ to exist, and leaves its own pen and brush selected; paint creates the pen
// beforehand and restores the context afterwards.
void CalendarWindow::drawCell(HDC hdc, int day) {
    const RECT r = cellRect(day);
    SelectObject(hdc, GetStockObject(LTGRAY_BRUSH));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    // Comparing the day alone is enough, because month_ is the month of selected_.
    const bool chosen = day == selected_.day;
    auto line = [hdc](int x1, int y1, int x2, int y2) {
        MoveToEx(hdc, x1, y1, nullptr);
        LineTo(hdc, x2, y2);
    };
    // The selected day looks pressed in, with a single dark line at the top and left. The others
    // look raised, with two white lines at the top and left and two dark ones at the bottom and
    // right.
    if (chosen) {
        SelectObject(hdc, darkPen_);
        line(r.left + 1, r.top + 1, r.right - 1, r.top + 1);
        line(r.left + 1, r.top + 1, r.left + 1, r.bottom - 1);
    } else {
        SelectObject(hdc, GetStockObject(WHITE_PEN));
        for (int i = 1; i <= 2; ++i) {
            line(r.left + i, r.top + i, r.right - i, r.top + i);
            line(r.left + i, r.top + i, r.left + i, r.bottom - i);
        }
        SelectObject(hdc, darkPen_);
        for (int i = 1; i <= 2; ++i) {
            line(r.left + i, r.bottom - i, r.right - i, r.bottom - i);
            // LineTo leaves out its end point, so one more pixel is needed to fill the corner.
            line(r.right - i, r.top + i, r.right - i, r.bottom - i + 1);
        }
    }
    char number[12];
    std::snprintf(number, sizeof number, "%i", day);
    RECT text = r;
    // The number moves one pixel right and down with the pressed button.
    if (chosen) {
        text.left += 1;
        text.top += 1;
        text.right += 1;
        text.bottom += 1;
    }
    SetBkColor(hdc, kLight);
    SetTextColor(hdc, chosen ? kSelectedNumber : RGB(0, 0, 0));
    DrawText(hdc, number, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CalendarWindow::paint() {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when there is no font to draw with, since they mark the
    // area as painted; otherwise Windows would keep sending paint messages.
    HDC hdc = BeginPaint(hwnd, &ps);
    showMonthTitle();
    if (cells_.cellWidth == 0)
        layOut();
    if (dayFont_) {
        if (!lightPen_)
            lightPen_ = CreatePen(PS_SOLID, 1, kLight);
        if (!darkPen_)
            darkPen_ = CreatePen(PS_SOLID, 1, kDark);
        HGDIOBJ oldFont = SelectObject(hdc, dayFont_);
        HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(GRAY_BRUSH));
        SetBkColor(hdc, kDark);
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);
        for (int i = 0; i < 7; ++i) {
            SelectObject(hdc, GetStockObject(GRAY_BRUSH));
            SelectObject(hdc, GetStockObject(BLACK_PEN));
            Rectangle(hdc, i * cells_.cellWidth, 0, (i + 1) * cells_.cellWidth,
                      cells_.headerHeight);
            SIZE extent{};
            GetTextExtentPoint(hdc, kWeekdayNames[i], 3, &extent);
            int y = (cells_.headerHeight - metrics.tmHeight) / 2;
            if (y <= 1)
                y = 1;
            SetBkColor(hdc, kDark);
            SetTextColor(hdc, RGB(0, 0, 0));
            TextOut(hdc, i * cells_.cellWidth + (cells_.cellWidth - extent.cx) / 2, y,
                    kWeekdayNames[i], 3);
        }
        for (int day = 1; day <= month_.days; ++day)
            drawCell(hdc, day);
        // Puts back the context's own objects, so that the font and pens are no longer selected
        // when they are deleted later.
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

void CalendarWindow::invalidateDay(int day) {
    if (!hwnd || day < 1 || day > month_.days)
        return;
    const RECT r = cellRect(day);
    RECT shifted{r.left, r.top, r.right + 1, r.bottom + 1};
    InvalidateRect(hwnd, &shifted, TRUE);
}

void CalendarWindow::setDate(const Date& wanted) {
    const Date date = clamped(wanted);
    if (date == selected_)
        return;
    // Within the same month the grid, title and scroll position stay as they are, so only the old
    // and the new day's cells are repainted.
    if (date.year == selected_.year && date.month == selected_.month) {
        const int old = selected_.day;
        selected_.day = date.day;
        invalidateDay(old);
        invalidateDay(date.day);
        return;
    }
    selected_ = date;
    // With June 2024 as the base, December 2023 is at -6 and still fits. December 2024 would be at
    // 6, past the end, so it becomes the new base at position 0.
    const int pos = monthIndex(selected_) - monthIndex(scrollBase_);
    if (pos < kScrollFirst || pos > kScrollLast)
        resetScrollBar();
    else if (hwnd)
        SetScrollPos(hwnd, SB_VERT, pos, TRUE);
    // The new month may have another number of week rows, so the cells and font are renewed before
    // the repaint.
    layOut();
    showMonthTitle();
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void CalendarWindow::stepMonth(int n) {
    Date moved = selected_;
    moved.add_mon(n);
    setDate(moved);
}

// Lines move by a week and pages by a month from the selected day. The thumb and the two ends
// count from scrollBase_ and so select the 1st of a month.
void CalendarWindow::verticalScroll(WPARAM code, LPARAM lParam) {
    Date moved = selected_;
    switch (code) {
    case SB_LINEUP:
        moved.add_day(-7);
        break;
    case SB_LINEDOWN:
        moved.add_day(7);
        break;
    case SB_PAGEUP:
        moved.add_mon(-1);
        break;
    case SB_PAGEDOWN:
        moved.add_mon(1);
        break;
    case SB_THUMBPOSITION:
        moved = scrollBase_;
        // The position is a signed number in the low word: 65530 read as a short is -6.
        moved.add_mon(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        break;
    case SB_TOP:
        moved = scrollBase_;
        moved.add_mon(kScrollFirst);
        break;
    case SB_BOTTOM:
        moved = scrollBase_;
        moved.add_mon(kScrollLast);
        break;
    default:
        // Other codes, such as those sent while the thumb is being dragged, change nothing; the
        // month follows when the thumb is released.
        return;
    }
    setDate(moved);
}

void CalendarWindow::keyPressed(int key) {
    if (key == VK_RETURN) {
        if (GetKeyState(VK_SHIFT) < 0)
            newTransaction();
        else
            openReport(nullptr);
        return;
    }
    // A key that does not move the date returns selected_ itself, and setDate then does nothing.
    setDate(calendarKeyMove(selected_, key));
}

bool CalendarWindow::mouseEvent(UINT message, POINT point) {
    if (!dayFont_)
        return false;
    const int day = calendarDayAt(month_, cells_, point.x, point.y);
    if (!day)
        return false;
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // A double click arrives after the first click's button-up, so the day is already selected
        // when the cases below use selected_.
        setDate(Date(selected_.month, static_cast<std::int8_t>(day), selected_.year));
        break;
    case WM_LBUTTONDBLCLK: {
        // The report's position is given relative to the MDI client area, so the point is
        // converted by way of screen coordinates.
        POINT at = point;
        ClientToScreen(hwnd, &at);
        if (frame && frame->mdiClient())
            ScreenToClient(frame->mdiClient(), &at);
        openReport(&at);
        break;
    }
    case WM_RBUTTONDBLCLK:
        newTransaction();
        break;
    default:
        break;
    }
    return true;
}

// WM_USER + 1 goes back a month and WM_USER + 2 forward. The focus then returns to the calendar so
// that its keys work at once.
bool CalendarWindow::otherMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_USER + 1 && message != WM_USER + 2)
        return false;
    stepMonth(message == WM_USER + 1 ? -1 : 1);
    SetFocus(hwnd);
    result = 0;
    return true;
}

void CalendarWindow::openReport(const POINT* at) {
    auto settings = std::make_unique<TransactionReportParameters>(
        messages().text(msg::kTransactionDetailTitle));
    settings->rangeStart = selected_;
    settings->rangeEnd = selected_;
    settings->showDetail = 1;
    // Without a point, as when Enter is pressed, the settings keep their own window position.
    if (at) {
        settings->windowX = static_cast<std::int16_t>(at->x + kReportOffset);
        settings->windowY = static_cast<std::int16_t>(at->y + kReportOffset);
    }
    // The new window owns the settings once it is shown.
    if (settings->generate(nullptr) == 1)
        settings.release();
}

void CalendarWindow::newTransaction() {
    const HWND owner = frame ? frame->hwnd : hwnd;
    Budget& b = budget();
    // Today and earlier days get an ordinary transaction, later days a future one. If no record is
    // created, nothing is saved, reported or refreshed.
    if (selected_.CompareDate(today()) <= 0) {
        if (!createRecord(kTransactionRecord, b.transactions, owner, selected_))
            return;
        if (options().autoSave && !b.fileName.empty())
            saveBudget(b.fileName.c_str(), owner);
        // The leading :: is needed because the member `frame` hides the function of that name.
        if (options().autoReport && commandInstalled(kAccountsReport))
            ::frame().sendCommand(kAccountsReport);
    } else if (!createRecord(kFutureRecord, b.futureTransactions, owner, selected_)) {
        return;
    }
    // Some toolbar buttons depend on whether there are transactions, so their state may have
    // changed.
    if (frame)
        frame->refreshToolbar();
}

void openCalendar(FrameWindow& frameWindow) {
    // The empty date makes the window open on today.
    frameWindow.openChild(std::make_unique<CalendarWindow>(&frameWindow, Date()),
                          CalendarWindow::kClassName, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, WS_VSCROLL);
}
