#pragma once

#include <cstdint>
#include <type_traits>

// The four-byte date and time records that the conversions read and write. KAVREL's `Date`
// and `Time` have exactly these layouts, so a record and a value can be copied into each other
// byte for byte (and both are stored that way in budget files).

struct DateRecord {
    std::int16_t year = 0; // the full year: 1995, not 95
    std::int8_t day = 0;
    std::int8_t month = 0;
};

struct TimeRecord {
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t hundredths = 0; // never read nor written as text
    std::uint8_t second = 0;
};

static_assert(sizeof(DateRecord) == 4 && std::is_trivially_copyable_v<DateRecord>);
static_assert(sizeof(TimeRecord) == 4 && std::is_trivially_copyable_v<TimeRecord>);
