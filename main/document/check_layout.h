#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>

// Where a cheque form's printed areas lie, in the unit the user measured them in. The account
// owns it; the budget file stores its 22 words right after the account.
struct CheckArea {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;

    friend bool operator==(const CheckArea&, const CheckArea&) = default;
};

struct CheckLayout {
    static constexpr int kAreaCount = 5;
    static constexpr int kWordCount = 2 + kAreaCount * 4;

    std::int16_t checkWidth = 0;
    std::int16_t checkHeight = 0;
    CheckArea areas[kAreaCount];

    // Spelled out: some compilers refuse a defaulted comparison over the array member.
    friend bool operator==(const CheckLayout& a, const CheckLayout& b) {
        return a.checkWidth == b.checkWidth && a.checkHeight == b.checkHeight &&
               std::equal(std::begin(a.areas), std::end(a.areas), std::begin(b.areas));
    }
};

static_assert(sizeof(CheckLayout) == CheckLayout::kWordCount * 2 &&
              std::is_trivially_copyable_v<CheckLayout>);

// The unit a layout is measured in: the regional setting "iMeasure" when the values are
// entered. Nothing is converted when the setting changes later.
enum class CheckUnit { hundredthInch, millimetre };

// 1 (the default) measures in hundredths of an inch, anything else in millimetres.
CheckUnit currentCheckUnit();

// The layout of a cheque form the user has not measured yet, in `unit`.
CheckLayout defaultCheckLayout(CheckUnit unit);
