/*
 * Turns the date, payee and amount of a cheque into texts with positions in logical units, without
 * touching a device. placeCheck leads the work: it has the helpers here format the contents,
 * scales the layout's areas to the unit, and asks the CheckTextMeasure it is given for heights and
 * widths. A printer's fonts and the fixed-pitch face therefore go through the same placing.
 * Amounts are split into whole and fraction by the currency multiplier of the regional settings.
 */
#include "main/checks/check_fields.h"

#include <cstdio>
#include <cstring>

#include "classlib/values/dollar_amount.h"
#include "classlib/values/regional_settings.h"
#include "utility/conversions.h"

namespace {

// In the smallest currency unit: 100.00 with two currency digits, 10.000 with three.
constexpr std::int64_t kTestAmount = 10000;
// The last characters of "Jan 5, 1995": the year's two digits, after ", " and the century.
constexpr std::size_t kYearTail = 6;
constexpr std::size_t kYearDigits = 2;
constexpr int kStartPoints = 12;
constexpr int kPointsPerInch = 72;

std::int64_t multiplier() {
    return regionalSettings().currencyMultiplier();
}

// Expects a whole part that checkAmountPrintable has let through; being neither negative nor above
// the spelling limit, it loses nothing in the cast to 32 bits.
std::string spelled(std::int64_t whole) {
    char words[DollarAmount::kWordsSize] = {};
    CONVERTTOCHAR(static_cast<std::uint32_t>(whole), words);
    if (words[0] == '\0')
        return "Zero";
    if (words[0] >= 'a' && words[0] <= 'z')
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
    return words;
}

CheckText textAt(const CheckArea& area, int scale, int height, std::string text) {
    return {area.left * scale, area.top * scale, height, std::move(text)};
}

} // namespace

CheckContent testCheckContent(const Date& today) {
    return {today, "**VOID**", kTestAmount};
}

// Only the whole part is compared. With a multiplier of 100, 99999999 gives 999999 and passes,
// while 100000000 gives 1000000 and is refused.
bool checkAmountPrintable(std::int64_t amount) {
    return amount >= 0 && amount / multiplier() < DollarAmount::kLargestSpelled;
}

// With a multiplier of 100, 123456 becomes the words for 1234 and the fraction "56/100".
AmountWords checkAmountWords(std::int64_t amount) {
    const std::int64_t units = multiplier();
    AmountWords out;
    out.words = spelled(amount / units);
    out.fraction = std::to_string(amount % units) + "/" + std::to_string(units);
    return out;
}

// A printable amount fits the 32 bits: even with 1000 units to the whole, the largest is
// 999,999,999.
std::string checkAmountText(std::int64_t amount) {
    char text[DollarAmount::kTextSize] = {};
    DollarAmount(static_cast<std::int32_t>(amount)).AmountChar(text);
    return text;
}

int checkUnitScale(CheckUnit unit) {
    return unit == CheckUnit::hundredthInch ? 1 : 10;
}

const char* checkUnitName(CheckUnit unit) {
    return unit == CheckUnit::hundredthInch ? "0.01in" : "0.1mm";
}

// Adding half the divisor rounds to the nearest unit: 1236 / 72 gives 17 hundredths of an inch,
// 3084 / 72 gives 42 tenths of a millimetre.
int FixedPitchMeasure::startHeight() {
    // Logical units per inch: 100, or 254 tenths of a millimetre.
    const int perInch = unit_ == CheckUnit::hundredthInch ? 100 : 254;
    return (kStartPoints * perInch + kPointsPerInch / 2) / kPointsPerInch;
}

// Multiplies before dividing, so that only the final width is rounded down: 10 characters at
// height 17 are 102 wide, not 100.
TextExtent FixedPitchMeasure::extent(const std::string& text, int height) {
    return {static_cast<int>(text.size()) * height * 3 / 5, height};
}

CheckFields placeCheck(const CheckLayout& layout, CheckUnit unit, const CheckContent& content,
                       CheckTextMeasure& measure) {
    const int scale = checkUnitScale(unit);
    const int start = measure.startHeight();
    char full[Date::kLongTextSize] = {};
    const std::string date(full, static_cast<std::size_t>(content.date.get_date_full(full, true)));
    CheckFields f;
    // "Jan 5, 1995" leaves "Jan 5" here and "95" for the year. The length tests keep the unsigned
    // subtraction from wrapping; a date that is too short gives an empty text.
    f.date = textAt(layout.areas[0], scale, start,
                    date.size() > kYearTail ? date.substr(0, date.size() - kYearTail) : "");
    f.year = textAt(layout.areas[1], scale, start,
                    date.size() >= kYearDigits ? date.substr(date.size() - kYearDigits) : "");
    f.payee = textAt(layout.areas[2], scale, start, content.payee);
    f.amount = textAt(layout.areas[3], scale, start, checkAmountText(content.amount));

    const CheckArea& area = layout.areas[4];
    const int areaWidth = area.width * scale;
    const AmountWords words = checkAmountWords(content.amount);
    int height = start;
    TextExtent wordsExtent = measure.extent(words.words, height);
    TextExtent fractionExtent = measure.extent(words.fraction, height);
    // Words and fraction share one line and one font, so both are measured again at each height.
    // In the fixed-pitch face, 30 and 6 characters take 306 + 61 units at height 17; an area 300
    // wide is first met at height 13, with 234 + 46.
    while (wordsExtent.width + fractionExtent.width > areaWidth) {
        // The other four texts are already placed; the words and fraction stay empty and wordsFit
        // stays false.
        if (--height <= 0)
            return f;
        wordsExtent = measure.extent(words.words, height);
        fractionExtent = measure.extent(words.fraction, height);
    }
    f.wordsFit = true;
    f.words = textAt(area, scale, height, words.words);
    f.fraction = textAt(area, scale, height, words.fraction);
    f.fraction.x = f.words.x + areaWidth;
    f.lineFrom = f.words.x + wordsExtent.width;
    // The fraction is right-aligned, so the filling line ends one fraction width before the area's
    // right edge.
    f.lineTo = f.fraction.x - fractionExtent.width;
    f.lineY = f.words.y - wordsExtent.height / 2;
    return f;
}
