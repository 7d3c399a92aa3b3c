/*
 * Reads, writes and steps the start and end fields of report dialogs, by month or by day. A dialog
 * offers its command ids to press and its owner-drawn items to draw, and both return false for
 * what is not theirs. A press goes through step, which reads the field, moves the date and writes
 * it back with the same helpers the dialogs use.
 */
#include "main/reports/date_range_fields.h"

#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/document/message_table.h"
#include "main/shell/shell_state.h"

using namespace winsys;

RangeSpinButtons::RangeSpinButtons(WinDialog& dialog, const std::array<int, 4>& ids,
                                   const std::array<int, 2>& fields, RangeUnit unit, int dateChars)
    : ids_(ids), fields_(fields), unit_(unit), dateChars_(dateChars) {
    // The images match the ids by position, an up and a down button for each field.
    static constexpr const char* kImages[4] = {"INCREMENT_BUTTON", "DECREMENT_BUTTON",
                                               "INCREMENT_BUTTON", "DECREMENT_BUTTON"};
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i] = std::make_unique<ODButtonCtl>(&dialog, ids[i], kImages[i], shell().resources);
}

bool RangeSpinButtons::draw(const DRAWITEMSTRUCT& item) const {
    for (const auto& button : buttons_)
        if (button->Draw(&item))
            return true;
    return false;
}

bool RangeSpinButtons::press(HWND dialog, int id) const {
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] != id)
            continue;
        // Buttons 0 and 1 belong to the first field, 2 and 3 to the second, and even ones count
        // up: button 3 gives field 1 and direction -1.
        step(dialog, i / 2, i % 2 == 0 ? 1 : -1);
        return true;
    }
    return false;
}

void RangeSpinButtons::step(HWND dialog, std::size_t field, int direction) const {
    const int id = fields_[field];
    const int refusal = field == 0 ? msg::kInvalidStartDate : msg::kInvalidEndDate;
    Date date;
    if (unit_ == RangeUnit::month) {
        if (!readMonthField(dialog, id, refusal, date))
            return;
        // From the first of the month, a step cannot land on a day the new month lacks, as one
        // from 31 January could.
        date.day = 1;
        date.add_mon(direction);
        writeMonthField(dialog, id, date);
    } else {
        if (!readDateField(dialog, id, dateChars_, refusal, date))
            return;
        date.add_day(direction);
        writeDateField(dialog, id, date);
    }
}

void writeMonthField(HWND dialog, int id, const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date_mmyy(text);
    SetDlgItemText(dialog, id, text);
}

bool readMonthField(HWND dialog, int id, int refusal, Date& date) {
    const std::string text = controlText(dialog, id, kMonthFieldChars);
    // Parsing goes into a local date, so the caller's date changes only when the text is valid.
    Date read;
    if (!read.set_date_mmyy(text.c_str())) {
        refuse(dialog, refusal, id);
        return false;
    }
    date = read;
    return true;
}

void writeDateField(HWND dialog, int id, const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date(text);
    SetDlgItemText(dialog, id, text);
}

// Like readMonthField, refuses bad text with the given message and leaves the caller's date
// untouched.
bool readDateField(HWND dialog, int id, int chars, int refusal, Date& date) {
    const std::string text = controlText(dialog, id, chars);
    Date read;
    if (!read.set_date(text.c_str())) {
        refuse(dialog, refusal, id);
        return false;
    }
    date = read;
    return true;
}
