// The date readers: Date::set_date, Date::set_date_mmyy and DATECHAR2INT. Whatever they accept
// is a real date of the served years, and what they accept writes back to a text that reads
// again to the same date.
#include "classlib/values/date_time.h"
#include "fuzz/values/fuzz_support.h"
#include "utility/conversions.h"

namespace {

using fuzzsupport::check;

void checkServed(const Date& date) {
    check(date.year >= 1991 && date.year <= 2099);
    check(date.month >= 1 && date.month <= 12);
    check(date.day >= 1 && date.day <= date.days_in_mon());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    fuzzsupport::useSettings(data[0] % RegionalSettings::kPictureCount, 2, '.');
    const std::string text = fuzzsupport::textOf(data, size);

    Date date(7, 7, 1997);
    if (date.set_date(text.c_str())) {
        checkServed(date);
        char written[Date::kShortTextSize];
        date.get_date(written);
        Date again;
        check(again.set_date(written) == 1 && again == date);
    } else {
        check(date == Date(7, 7, 1997));
    }

    Date monthYear(7, 7, 1997);
    if (monthYear.set_date_mmyy(text.c_str())) {
        checkServed(monthYear);
        check(monthYear.day == 1);
        char written[Date::kShortTextSize];
        monthYear.get_date_mmyy(written);
        Date again;
        check(again.set_date_mmyy(written) == 1 && again == monthYear);
    } else {
        check(monthYear == Date(7, 7, 1997));
    }

    DateRecord record;
    if (DATECHAR2INT(text.c_str(), record)) {
        checkServed(Date::fromRecord(record));
        char written[kDateTextMax + 1];
        DATEINT2CHAR(written, record);
        DateRecord again;
        check(DATECHAR2INT(written, again) == 1 &&
              Date::fromRecord(again) == Date::fromRecord(record));
    }
    return 0;
}
