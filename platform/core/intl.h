#pragma once

#include <optional>
#include <string>
#include <string_view>

// The regional settings of WIN.INI's "intl" section, derived from the user's locale for the
// keys that WIN.INI does not have. Only the forms the program accepts are produced: a short
// date picture of day, month and two-digit year separated by "/", 2 or 3 currency digits.
namespace winsys {

// What the C library knows of a locale, gathered so that the mapping can be tested for any
// locale, installed or not.
struct LocaleFacts {
    std::string name;       // "de_DE.UTF-8"; "C" or "POSIX" for no locale
    std::string dateFormat; // nl_langinfo(D_FMT), e.g. "%d.%m.%Y"
    std::string decimalPoint;
    int currencyDigits = -1; // frac_digits; -1 when the locale does not say
    int measurement = 0;     // 1 metric, 2 US, 0 unknown
};

struct IntlValues {
    std::string sLanguage;
    std::string sShortDate;
    std::string iCurrDigits;
    std::string sDecimal;
    std::string iMeasure;
};

IntlValues mapLocaleFacts(const LocaleFacts& facts);

// The facts of the user's locale (LC_ALL, LC_TIME, LANG ... as the C library resolves them).
LocaleFacts userLocaleFacts();

// The locale's answer for an "intl" key, or nothing for a key it has no answer for.
std::optional<std::string> localeIntlValue(std::string_view key);

} // namespace winsys
