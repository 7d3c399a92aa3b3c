#pragma once

// The system date and time. VARNOLT_TODAY=YYYY-MM-DD in the environment moves the date (the
// time of day stays the real one), so that the program and its tools can be run "on" a day.
namespace winsys {

struct LocalTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 0; // 0 = Sunday
};

// The real clock, with VARNOLT_TODAY applied. The prompt table's `now` uses it by default.
LocalTime systemLocalTime();

// The current date and time through the prompt table.
LocalTime currentTime();

// Parses YYYY-MM-DD; false when the text is not a real date.
bool parseIsoDate(const char* text, LocalTime& out);

} // namespace winsys
