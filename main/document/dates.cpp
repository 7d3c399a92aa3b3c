/*
 * Turns the window system's clock into date and time values and tests whether a date is real.
 */
#include "main/document/dates.h"

#include "platform/core/clock.h"

Date today() {
    const winsys::LocalTime now = winsys::currentTime();
    return Date(static_cast<std::int8_t>(now.month), static_cast<std::int8_t>(now.day),
                static_cast<std::int16_t>(now.year));
}

Time timeNow() {
    const winsys::LocalTime now = winsys::currentTime();
    return Time(static_cast<std::uint16_t>(now.hour), static_cast<std::uint16_t>(now.minute),
                static_cast<std::uint16_t>(now.second));
}

bool isCalendarDate(const Date& date) {
    // The month is checked before days_in_mon is called, which expects a real month.
    return date.year >= 1 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= date.days_in_mon();
}
