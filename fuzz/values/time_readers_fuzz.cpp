// The time readers: Time::set_time and TIMECHAR2INT. Whatever they accept is a real time, both
// agree where both take the text, and what they accept writes back to a text that reads again
// to the same time.
#include "classlib/values/date_time.h"
#include "fuzz/values/fuzz_support.h"
#include "utility/conversions.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* const input = text.c_str(); // an embedded NUL ends the text

    const Time before(1, 2, 3);
    Time time = before;
    const bool valueRead = time.set_time(input) != 0;
    if (valueRead) {
        check(time.hour <= 23 && time.minute <= 59 && time.second <= 59 && time.hundredths == 0);
        char written[Time::kTextSize];
        time.get_time(written);
        Time again;
        check(again.set_time(written) != 0 && again == time);
    } else {
        check(time == before);
    }

    TimeRecord record{};
    if (TIMECHAR2INT(input, record)) {
        // The internal form takes only the shorter texts, and reads them as set_time does.
        check(valueRead && Time::fromRecord(record) == time);
        char written[kTimeTextMax];
        TIMEINT2CHAR(written, record);
        TimeRecord again{};
        check(TIMECHAR2INT(written, again) == 1 && Time::fromRecord(again) == time);
    }
    return 0;
}
