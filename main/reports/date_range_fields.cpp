#include "main/reports/date_range_fields.h"

#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/shell/shell_state.h"

using namespace winsys;

RangeSpinButtons::RangeSpinButtons(WinDialog& dialog, const std::array<int, 4>& ids,
                                   const std::array<int, 2>& fields, RangeStep step)
    : ids_(ids), fields_(fields), step_(std::move(step)) {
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
        step_(dialog, fields_[i / 2], i % 2 == 0 ? 1 : -1);
        return true;
    }
    return false;
}

void writeMonthField(HWND dialog, int id, const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date_mmyy(text);
    SetDlgItemText(dialog, id, text);
}

bool readMonthField(HWND dialog, int id, int refusal, Date& date) {
    const std::string text = controlText(dialog, id, kMonthFieldChars);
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
