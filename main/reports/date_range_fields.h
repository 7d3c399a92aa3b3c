#pragma once

#include <array>
#include <memory>

#include "classlib/framework/controls.h"
#include "classlib/framework/dialog.h"
#include "classlib/values/date_time.h"
#include "platform/gui/dialog.h"

// What the report dialogs share around their start and end fields.

// What the start and end fields hold, and so what one press of a button moves them by.
enum class RangeUnit { day, month };

// The up and down buttons beside the start and end fields, in the order start up, start down,
// end up, end down; `fields` are the start and end fields they step. Day fields take at most
// `dateChars` characters. A field that does not read is refused with "Invalid Start Date" or
// "Invalid End Date".
class RangeSpinButtons {
public:
    RangeSpinButtons(WinDialog& dialog, const std::array<int, 4>& ids,
                     const std::array<int, 2>& fields, RangeUnit unit, int dateChars = 0);
    // WM_DRAWITEM of one of the buttons; false for another control.
    bool draw(const winsys::DRAWITEMSTRUCT& item) const;
    // A press of button `id`: its field moves one step; false for another control.
    bool press(winsys::HWND dialog, int id) const;

private:
    void step(winsys::HWND dialog, std::size_t field, int direction) const;

    std::array<std::unique_ptr<ODButtonCtl>, 4> buttons_;
    std::array<int, 4> ids_;
    std::array<int, 2> fields_;
    RangeUnit unit_;
    int dateChars_;
};

// Room for a month with a four-digit year: 12/2026.
inline constexpr int kMonthFieldChars = 7;

// Shows the month of `date` in field `id` (MM/YY).
void writeMonthField(winsys::HWND dialog, int id, const Date& date);
// The month in field `id`; false, after message `refusal` and with the focus back in the field,
// when it is not one.
bool readMonthField(winsys::HWND dialog, int id, int refusal, Date& date);

// Shows `date` in field `id` in the short form.
void writeDateField(winsys::HWND dialog, int id, const Date& date);
// The date in field `id` (at most `chars` characters); false, after message `refusal` and
// with the focus back in the field, when it is not a date.
bool readDateField(winsys::HWND dialog, int id, int chars, int refusal, Date& date);
