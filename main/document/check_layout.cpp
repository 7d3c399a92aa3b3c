#include "main/document/check_layout.h"

#include "platform/core/profile.h"

CheckUnit currentCheckUnit() {
    return winsys::GetProfileInt("intl", "iMeasure", 1) == 1 ? CheckUnit::hundredthInch
                                                             : CheckUnit::millimetre;
}

CheckLayout defaultCheckLayout(CheckUnit unit) {
    // Width, height, left, top of the date, year, payee, amount and words areas of a common
    // personal cheque.
    if (unit == CheckUnit::hundredthInch)
        return {600,
                280,
                {{80, 20, 350, 80},
                 {30, 20, 450, 80},
                 {350, 20, 100, 120},
                 {100, 20, 480, 120},
                 {400, 20, 50, 150}}};
    return {
        152,
        70,
        {{22, 6, 87, 22}, {6, 6, 114, 22}, {87, 6, 27, 30}, {25, 6, 120, 30}, {100, 6, 15, 38}}};
}
