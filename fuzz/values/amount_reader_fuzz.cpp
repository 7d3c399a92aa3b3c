// The amount reader, DollarAmount::CvtDollarAmount, under two and three currency digits and
// both decimal characters. A refused text leaves the amount alone; an accepted one writes back
// to a text that reads again to the same amount.
#include "classlib/values/dollar_amount.h"
#include "fuzz/values/fuzz_support.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    fuzzsupport::useSettings(0, 2 + (data[0] & 1), (data[0] & 2) != 0 ? ',' : '.');
    const std::string text = fuzzsupport::textOf(data, size);

    constexpr std::int32_t kBefore = 0x5A5A5A5A;
    DollarAmount amount(kBefore);
    if (amount.CvtDollarAmount(text.c_str()) == 0) {
        check(amount.amount == kBefore);
        return 0;
    }
    char written[DollarAmount::kTextSize];
    amount.AmountChar(written);
    DollarAmount again;
    check(again.CvtDollarAmount(written) != 0 && again == amount);
    return 0;
}
