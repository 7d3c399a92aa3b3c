#include "classlib/values/dollar_amount.h"

#include <cstring>
#include <limits>
#include <string>

#include "classlib/values/regional_settings.h"
#include "utility/conversions.h"
#include "utility/text_rules.h"

std::int16_t DollarAmount::CvtDollarAmount(const char* text) {
    const RegionalSettings& settings = regionalSettings();
    std::string work(text);
    char* cursor = work.data();

    const bool negative = *cursor == '-';
    if (negative) {
        ++cursor;
    }

    char* const wholeStart = cursor;
    std::int32_t wrapped = 0;
    if (!CVT2LINT(cursor, wrapped, settings.decimalChar, settings.thousandsChar)) {
        return 0;
    }
    // The reader wraps silently; an amount that does not fit 32 bits is refused instead. The
    // most negative amount has one unit more magnitude than the most positive.
    const std::int64_t limit =
        static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::int64_t whole = 0;
    if (!dranvell::exactFieldValue(wholeStart, settings.thousandsChar, limit, whole)) {
        return 0;
    }

    // CVT2LINT steps past the decimal character (now a NUL) but stays on the end of the text.
    const bool sawDecimal = cursor != wholeStart + std::strlen(wholeStart);
    std::int64_t fraction = 0;
    if (sawDecimal && *cursor != '\0') {
        const int fractionLength = static_cast<int>(std::strlen(cursor));
        std::int32_t digits = 0;
        if (!CVT2LINT(cursor, digits, '\0', '\0') || fractionLength > settings.currencyDigits) {
            return 0;
        }
        fraction = digits;
        for (int missing = settings.currencyDigits - fractionLength; missing > 0; --missing) {
            fraction *= 10;
        }
    }

    const std::int64_t magnitude = whole * settings.currencyMultiplier() + fraction;
    if (magnitude > limit) {
        return 0;
    }
    amount = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return 1;
}

int DollarAmount::AmountChar(char* out) const {
    const RegionalSettings& settings = regionalSettings();
    return dranvell::writeAmount(out, amount, settings.currencyDigits, settings.decimalChar);
}

void DollarAmount::AmountChar(char* words, char* fraction) const {
    // The cheque form counts hundredths whatever the regional currency digits are.
    dranvell::writeBounded(fraction, kFractionSize - 1, "%i/100",
                           static_cast<int>(static_cast<std::int16_t>(amount % 100)));
    const auto whole = static_cast<std::uint32_t>(amount / 100);
    if (whole >= kLargestSpelled) {
        // No spelling: "Zero" here would print a wrong amount on a cheque.
        return;
    }
    CONVERTTOCHAR(whole, words);
    if (words[0] == '\0') {
        std::strcpy(words, "Zero");
    } else if (words[0] >= 'a' && words[0] <= 'z') {
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
    }
}
