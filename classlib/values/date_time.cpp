/*
 * Reads, writes and calculates with four-byte dates and times. Texts are parsed by the dranvell
 * rules into a record copy, which replaces the value only on success; the regional settings decide
 * field order, digit counts and month names. Day arithmetic rests on month arithmetic: add_day
 * steps through add_mon and days_in_mon, and DayOfWeek takes the day of the year from GetJulDate.
 * The calendar methods expect a month of 1 to 12.
 */
#include "classlib/values/date_time.h"

#include <bit>

#include "classlib/values/regional_settings.h"
#include "utility/conversions.h"
#include "utility/text_rules.h"

namespace {

// Floor division, so that the week-day count stays right on both sides of its base year.
int floorDiv(int a, int b) {
    // C++ division truncates toward zero, so -1 / 4 is 0; the correction makes it -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Days from 1 January 1991 to 1 January of `year`.
long daysBeforeYear(int year) {
    const int years = year - 1991;
    // Uses year - 1 because the leap day of `year` itself is still ahead on 1 January. For 1993: 2
    // * 365 + (498 - 497) = 731 days, with 1992 as the leap year.
    const int leapYears = floorDiv(year - 1, 4) - floorDiv(1990, 4);
    return 365L * years + leapYears;
}

int writeNumberField(char* out, int value, bool twoDigits) {
    // 7 characters and the terminator fill the callers' 8-byte buffers.
    return dranvell::writeBounded(out, 7, twoDigits ? "%.2i" : "%i", value);
}

// The picture's group fixes the order of the fields, in reading and in writing.
dranvell::DateFieldOrder shortDateOrder(int group) {
    // Each number is a field's position in the text; get_date uses it as an index into its array
    // of texts.
    switch (group) {
    case 1:
        return {1, 0, 2};
    case 2:
        return {1, 2, 0};
    default:
        return {0, 1, 2};
    }
}

dranvell::DateFieldOrder monthYearOrder(int group) {
    // -1 stands for the day, which a month/year text does not have.
    return group == 2 ? dranvell::DateFieldOrder{1, -1, 0} : dranvell::DateFieldOrder{0, -1, 1};
}

} // namespace

Date::Date(const std::array<const int*, 3>& list)
    : year(static_cast<std::int16_t>(*list[2])), day(static_cast<std::int8_t>(*list[1])),
      month(static_cast<std::int8_t>(*list[0])) {}

Date Date::fromRecord(const DateRecord& record) {
    // The bit copy needs both types to share size and layout; the static_asserts in the header
    // check the field offsets.
    return std::bit_cast<Date>(record);
}

DateRecord Date::record() const {
    return std::bit_cast<DateRecord>(*this);
}

std::int16_t Date::set_date(const char* text) {
    return readShortText(text, shortDateOrder(regionalSettings().pictureGroup()));
}

std::int16_t Date::set_date_mmyy(const char* text) {
    return readShortText(text, monthYearOrder(regionalSettings().pictureGroup()));
}

std::int16_t Date::readShortText(const char* text, const dranvell::DateFieldOrder& order) {
    // The reader works on a copy, so a text that fails halfway leaves no half-read date behind.
    DateRecord read = record();
    if (!dranvell::readDateText(text, kMaxShortText, order, read)) {
        return 0;
    }
    *this = fromRecord(read);
    return 1;
}

int Date::get_date(char* out) const {
    const RegionalSettings& settings = regionalSettings();
    char texts[3][8];
    const dranvell::DateFieldOrder order = shortDateOrder(settings.pictureGroup());
    // Each field is written into the slot of its position, so joining slots 0, 1 and 2 gives the
    // regional order.
    writeNumberField(texts[order.month], month, settings.monthTwoDigits());
    writeNumberField(texts[order.day], day, settings.dayTwoDigits());
    dranvell::writeYearField(texts[order.year], year);
    return dranvell::writeBounded(out, kShortTextSize - 1, "%s/%s/%s", texts[0], texts[1],
                                  texts[2]);
}

int Date::get_date_mmyy(char* out) const {
    const RegionalSettings& settings = regionalSettings();
    char texts[2][8];
    const dranvell::DateFieldOrder order = monthYearOrder(settings.pictureGroup());
    writeNumberField(texts[order.month], month, settings.monthTwoDigits());
    dranvell::writeYearField(texts[order.year], year);
    return dranvell::writeBounded(out, kShortTextSize - 1, "%s/%s", texts[0], texts[1]);
}

int Date::get_date_full(char* out, bool abbreviate) const {
    char name[kMonthNameSize];
    MonthName(name, abbreviate);
    // The field order is fixed here; only the month name is regional. The empty date has an empty
    // name and gives " 0, 0".
    return dranvell::writeBounded(out, kLongTextSize - 1, "%s %i, %i", name, day, year);
}

int Date::get_month_year(char* out, bool abbreviate) const {
    char name[kMonthNameSize];
    MonthName(name, abbreviate);
    return dranvell::writeBounded(out, kLongTextSize - 1, "%s %i", name, year);
}

void Date::MonthName(char* out, bool abbreviate) const {
    if (month < 1 || month > 12) {
        out[0] = '\0';
        return;
    }
    const char* name = regionalSettings().monthNames[month - 1];
    // Abbreviating keeps the first three bytes of the name, whatever its length.
    dranvell::writeBounded(out, abbreviate ? 3 : kMonthNameSize - 1, "%s", name);
}

int Date::days_in_mon() const {
    return dranvell::daysInMonth(month, year);
}

void Date::add_mon(int n) {
    // The same result as stepping a year back for every 12 months below 1 and forward for
    // every 12 above 12, without looping over huge counts.
    const long months = static_cast<long>(month) - 1 + n;
    // Rounds down for negative counts too. January with n = -1: months is -1, years is -(12 / 12)
    // = -1, and the month becomes -1 + 12 + 1 = 12 of the year before.
    const long years = months >= 0 ? months / 12 : -((-months + 11) / 12);
    year = static_cast<std::int16_t>(year + years);
    month = static_cast<std::int8_t>(months - years * 12 + 1);
    day = 1;
}

void Date::add_day(int n) {
    long d = static_cast<long>(day) + n;
    // Going back, the month moves first and then lends its length: 5 March 1995 minus 5 days makes
    // d 0, then 28 in February. Going forward, the current month's length is taken off before
    // moving: 30 January plus 3 makes 33, then 2 February. The loops turn once per month crossed.
    while (d <= 0) {
        add_mon(-1);
        d += days_in_mon();
    }
    while (d > days_in_mon()) {
        d -= days_in_mon();
        add_mon(1);
    }
    // Set last because add_mon resets the day to 1.
    day = static_cast<std::int8_t>(d);
}

int Date::CompareDate(const Date& other) const {
    if (year != other.year) {
        return year < other.year ? -1 : 1;
    }
    if (month != other.month) {
        return month < other.month ? -1 : 1;
    }
    if (day != other.day) {
        return day < other.day ? -1 : 1;
    }
    return 0;
}

std::int32_t Date::GetJulDate() const {
    int dayOfYear = day;
    // Adds the full months before this one: 1 March 1995 gives 1 + 31 + 28 = 60. The bound of 12
    // stops the loop for a month out of range.
    for (int m = 1; m < month && m <= 12; ++m) {
        dayOfYear += dranvell::daysInMonth(m, year);
    }
    // Going through unsigned 16 bits keeps a negative year from spreading sign bits and makes the
    // shift well defined.
    const std::uint32_t high = static_cast<std::uint16_t>(year);
    return static_cast<std::int32_t>((high << 16) | static_cast<std::uint16_t>(dayOfYear));
}

int Date::DayOfWeek() const {
    // 1 January 1991, the base day, was a Tuesday.
    const long dayOfYear = GetJulDate() & 0xFFFF;
    // The - 1 makes 1 January count as no days passed, and the + 2 is Tuesday's number. For 5
    // January 1995: 1461 + 5 - 1 + 2 = 1467, which leaves 4, a Thursday.
    const long n = daysBeforeYear(year) + dayOfYear - 1 + 2;
    // The remainder of a negative n is negative in C++; adding 7 and reducing again brings it into
    // 0..6.
    return static_cast<int>(((n % 7) + 7) % 7);
}

Time Time::fromRecord(const TimeRecord& record) {
    return std::bit_cast<Time>(record);
}

TimeRecord Time::record() const {
    return std::bit_cast<TimeRecord>(*this);
}

std::int16_t Time::set_time(const char* text) {
    // Parsed into a copy, as for dates, so a refused text changes no field.
    TimeRecord read = record();
    if (!dranvell::readTimeText(text, kMaxTimeText, read)) {
        return 0;
    }
    *this = fromRecord(read);
    return 1;
}

int Time::get_time(char* out) const {
    return TIMEINT2CHAR(out, record());
}
