#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>

// A money amount: a whole number of the smallest currency unit (hundredths with two currency
// digits, thousandths with three), so that sums and balances are exact. Stored in budget files
// as its four bytes.
class DollarAmount {
public:
    std::int32_t amount = 0;

    // Buffer sizes of the text operations.
    static constexpr int kTextSize = 13;    // AmountChar(out)
    static constexpr int kWordsSize = 65;   // AmountChar(words, fraction): words
    static constexpr int kFractionSize = 8; // AmountChar(words, fraction): fraction
    // Whole parts from here on have no spelling in words.
    static constexpr std::uint32_t kLargestSpelled = 1000000;

    constexpr DollarAmount() = default;
    constexpr explicit DollarAmount(std::int32_t units) : amount(units) {}

    friend bool operator==(const DollarAmount&, const DollarAmount&) = default;
    friend auto operator<=>(const DollarAmount&, const DollarAmount&) = default;

    // Reads the user's amount text: an optional "-", whole units (the thousands character is
    // skipped wherever it stands), then the decimal character and at most as many digits as the
    // currency has. "12.5" is 1250 with two digits. Returns non-zero when stored, 0 when the text
    // is invalid or its value does not fit 32 bits (the amount is left as it was).
    std::int16_t CvtDollarAmount(const char* text);

    // Writes the amount with the regional decimal character and no grouping ("-1234.56") into
    // `out` (at least kTextSize bytes), a text that CvtDollarAmount reads back to the same
    // value. Returns the length.
    int AmountChar(char* out) const;

    // The cheque form: the whole part (amount / 100) in words with a capital first letter into
    // `words` (at least kWordsSize bytes), "Zero" below one unit, and the hundredths as "%i/100"
    // into `fraction` (at least kFractionSize bytes). Whole parts of kLargestSpelled or more (and
    // negative amounts of a unit or more) have no spelling: `words` is then left exactly as it
    // was, and the cheque printer refuses such amounts.
    void AmountChar(char* words, char* fraction) const;
};

static_assert(sizeof(DollarAmount) == 4 && std::is_trivially_copyable_v<DollarAmount>);
