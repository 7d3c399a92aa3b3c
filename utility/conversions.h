#pragma once

#include <cstdint>

#include "utility/records.h"

// DRANVELL's exported text conversions. Every text is NUL-terminated 8-bit characters in a
// buffer the caller owns; none of these functions keeps state or allocates.

// Reads one unsigned decimal field at `cursor` into `value` and moves the cursor past it.
// Leading blanks (character 32 only) are skipped; the field ends at `delimiter` or at the end
// of the text; `ignore` characters are skipped wherever they stand. On success the delimiter
// is overwritten with NUL and the cursor steps past it (at the end of the text it stays on the
// NUL, so later calls read empty fields). An empty field is a success with value 0. Any other
// character returns 0 with the cursor on it and `value` holding the digits read so far.
// The value wraps in 16 bits without any check: callers bound it by range.
std::int16_t CVT2INT(char*& cursor, std::int16_t& value, char delimiter, char ignore);

// As CVT2INT with a 32-bit value, except that blanks are not skipped: a leading blank is a bad
// character unless it is the `ignore` character.
std::int16_t CVT2LINT(char*& cursor, std::int32_t& value, char delimiter, char ignore);

// The internal date text is year/month/day, month and day with at least two digits; the year
// follows the program's year rule (see utility/text_rules.h): two digits for 1991 to 2090,
// four otherwise. Reading accepts texts of up to kDateTextMax characters and returns 1 for a
// valid date, 0 otherwise (the record is then left as it was).
inline constexpr int kDateTextMax = 10;
std::int16_t DATECHAR2INT(const char* text, DateRecord& date);

// Writes the internal date text into `out` (at least kDateTextMax + 1 bytes) and returns the
// number of characters written.
int DATEINT2CHAR(char* out, const DateRecord& date);

// The internal time text is hour:minute:second, "%i:%.2i:%.2i" (9:05:00). Reading accepts
// texts of up to kTimeTextMax characters; missing trailing fields read as 0 ("12" is 12:00:00).
// Returns 1 for a valid time, 0 otherwise (the record is then left as it was). Hundredths are
// set to 0.
inline constexpr int kTimeTextMax = 9;
std::int16_t TIMECHAR2INT(const char* text, TimeRecord& time);

// Writes the internal time text into `out` (at least kTimeTextMax bytes) and returns the
// number of characters written.
int TIMEINT2CHAR(char* out, const TimeRecord& time);

// Writes cents as an optional "-", the whole units and two digits of cents ("-12.05") into
// `out`, at least 13 bytes. Every 32-bit value, the most negative included, is written exactly.
void CVTAMOUNT(char* out, std::int32_t cents);

// Writes `number` in lower-case English words into `out` (at least 65 bytes) in the program's
// cheque spelling: words joined by single blanks, no "and", "fourty" for 40, and the blank
// that zero's empty words leave behind ("twenty " for 20). 0 gives the empty text; numbers of
// 1,000,000 or more leave `out` as it was.
void CONVERTTOCHAR(std::uint32_t number, char* out);
