#pragma once

#include "classlib/values/date_time.h"
#include "main/shell/mdi_child.h"
#include "main/tools/calendar_month.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gdi.h"

// The calendar: one month as a grid of day cells under the weekday names, with one selected
// day. Enter or a double click reports the day; Shift+Enter or a right double click enters a
// transaction on it, or a future transaction when it lies after today.
class CalendarWindow final : public MdiChildWindow {
public:
    static constexpr const char* kClassName = "VARNOLT:CALENDAR";

    // Today is selected when `date` is empty.
    CalendarWindow(FrameWindow* frameWindow, const Date& date);
    ~CalendarWindow() override;

    int kind() const override { return calendar; }
    void paint() override;
    void size(int x, int y, int width, int height) override;
    void verticalScroll(winsys::WPARAM code, winsys::LPARAM lParam) override;
    void keyPressed(int key) override;
    bool mouseEvent(winsys::UINT message, winsys::POINT point) override;
    void afterCreation() override;
    bool otherMessage(winsys::UINT message, winsys::WPARAM wParam, winsys::LPARAM lParam,
                      winsys::LRESULT& result) override;

    const Date& selectedDate() const { return selected_; }
    void setDate(const Date& date);
    void stepMonth(int n);

    // The day's transaction detail report, 5 pixels right of and below `at` (frame client
    // terms), or where the system places it when `at` is null.
    void openReport(const winsys::POINT* at);
    // A new transaction on the selected day, or a future transaction after today.
    void newTransaction();

private:
    void layOut();
    void showMonthTitle();
    void resetScrollBar();
    void drawCell(winsys::HDC hdc, int day);
    void invalidateDay(int day);
    winsys::RECT cellRect(int day) const;

    Date selected_;
    Date scrollBase_;
    winsys::HFONT dayFont_ = nullptr;
    CalendarMonth month_;
    CalendarCells cells_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    winsys::HPEN lightPen_ = nullptr;
    winsys::HPEN darkPen_ = nullptr;
};

// Options Calendar: a new calendar window on today.
void openCalendar(FrameWindow& frameWindow);

// The go-to-date dialog; its parameter is the date to show and to set.
winsys::BOOL GOTODATEPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                          winsys::LPARAM lParam);
