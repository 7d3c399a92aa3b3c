#include "platform/core/intl.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <utility>

#include "platform/core/text.h"

namespace winsys {

namespace {

// Windows' three-letter language codes, by language and territory; the first row of a
// language is its answer for other territories.
struct LanguageCode {
    const char* language;
    const char* territory;
    const char* code;
};

constexpr LanguageCode kLanguageCodes[] = {
    {"en", "US", "ENU"}, {"en", "GB", "ENG"}, {"en", "AU", "ENA"}, {"en", "CA", "ENC"},
    {"en", "IE", "ENI"}, {"en", "NZ", "ENZ"}, {"de", "DE", "DEU"}, {"de", "CH", "DES"},
    {"de", "AT", "DEA"}, {"fr", "FR", "FRA"}, {"fr", "BE", "FRB"}, {"fr", "CA", "FRC"},
    {"fr", "CH", "FRS"}, {"es", "ES", "ESP"}, {"es", "MX", "ESM"}, {"it", "IT", "ITA"},
    {"it", "CH", "ITS"}, {"nl", "NL", "NLD"}, {"nl", "BE", "NLB"}, {"sv", "SE", "SVE"},
    {"da", "DK", "DAN"}, {"nb", "NO", "NOR"}, {"no", "NO", "NOR"}, {"nn", "NO", "NON"},
    {"fi", "FI", "FIN"}, {"pt", "PT", "PTG"}, {"pt", "BR", "PTB"}, {"is", "IS", "ISL"},
};

bool isPlainLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

std::string languageCode(std::string_view name) {
    auto cut = name.find_first_of(".@");
    name = name.substr(0, cut);
    auto underscore = name.find('_');
    auto language = name.substr(0, underscore);
    auto territory =
        underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);
    const LanguageCode* first = nullptr;
    for (const auto& row : kLanguageCodes) {
        if (!equalNoCase(row.language, language))
            continue;
        if (equalNoCase(row.territory, territory))
            return row.code;
        if (!first)
            first = &row;
    }
    return first ? first->code : "ENU";
}

// Turns a strftime date format into one of the twelve pictures: the order of the fields and
// whether day and month are padded are kept; the separator becomes "/" and the year two
// digits, the only forms the date readers take.
std::string shortDatePicture(std::string_view format) {
    std::string fields[3];
    int count = 0;
    for (std::size_t i = 0; i + 1 < format.size() && count < 3; ++i) {
        if (format[i] != '%')
            continue;
        char c = format[++i];
        if (c == '-' && i + 1 < format.size()) {
            c = format[++i];
            if (c == 'd' || c == 'm')
                fields[count++] = c == 'd' ? "d" : "M";
            continue;
        }
        switch (c) {
        case 'd':
            fields[count++] = "dd";
            break;
        case 'e':
            fields[count++] = "d";
            break;
        case 'm':
            fields[count++] = "MM";
            break;
        case 'y':
        case 'Y':
            fields[count++] = "yy";
            break;
        case 'D':
            return "MM/dd/yy";
        case 'F':
            return "yy/MM/dd";
        default:
            break;
        }
    }
    static constexpr const char* kPictures[] = {"M/d/yy", "MM/d/yy", "M/dd/yy", "MM/dd/yy",
                                                "d/M/yy", "dd/M/yy", "d/MM/yy", "dd/MM/yy",
                                                "yy/M/d", "yy/MM/d", "yy/M/dd", "yy/MM/dd"};
    if (count == 3) {
        std::string picture = fields[0] + "/" + fields[1] + "/" + fields[2];
        for (const char* known : kPictures) {
            if (picture == known)
                return picture;
        }
    }
    return "M/d/yy";
}

} // namespace

IntlValues mapLocaleFacts(const LocaleFacts& facts) {
    // Without a locale the program behaves as it did out of the box.
    if (isPlainLocale(facts.name))
        return {"ENU", "M/d/yy", "2", ".", "1"};
    IntlValues v;
    v.sLanguage = languageCode(facts.name);
    v.sShortDate = shortDatePicture(facts.dateFormat);
    v.iCurrDigits = facts.currencyDigits == 3 ? "3" : "2";
    v.sDecimal = facts.decimalPoint.empty() ? "." : facts.decimalPoint.substr(0, 1);
    v.iMeasure = facts.measurement == 2 ? "1" : "0";
    return v;
}

LocaleFacts userLocaleFacts() {
    LocaleFacts facts;
    // Only the categories read below: loading the others cost as much as a small report.
    int categories = LC_TIME_MASK | LC_NUMERIC_MASK | LC_MONETARY_MASK;
#ifdef LC_MEASUREMENT_MASK
    categories |= LC_MEASUREMENT_MASK;
#endif
    locale_t loc = newlocale(categories, "", static_cast<locale_t>(nullptr));
    if (!loc) {
        facts.name = "C";
        return facts;
    }
    if (const char* name = std::getenv("LC_ALL"); name && *name)
        facts.name = name;
    else if (const char* time = std::getenv("LC_TIME"); time && *time)
        facts.name = time;
    else if (const char* lang = std::getenv("LANG"); lang && *lang)
        facts.name = lang;
    else
        facts.name = "C";
    facts.dateFormat = nl_langinfo_l(D_FMT, loc);
    facts.decimalPoint = nl_langinfo_l(RADIXCHAR, loc);
    locale_t previous = uselocale(loc);
    const lconv* conv = localeconv();
    facts.currencyDigits = conv->frac_digits == CHAR_MAX ? -1 : conv->frac_digits;
    uselocale(previous);
#ifdef _NL_MEASUREMENT_MEASUREMENT
    facts.measurement =
        static_cast<unsigned char>(*nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc));
#endif
    freelocale(loc);
    return facts;
}

std::optional<std::string> localeIntlValue(std::string_view key) {
    static const std::pair<const char*, std::string IntlValues::*> kKeys[] = {
        {"sLanguage", &IntlValues::sLanguage},
        {"sShortDate", &IntlValues::sShortDate},
        {"iCurrDigits", &IntlValues::iCurrDigits},
        {"sDecimal", &IntlValues::sDecimal},
        {"iMeasure", &IntlValues::iMeasure}};
    // The user's locale stays as the process started; reading it makes a locale object,
    // which costs more than everything else a command line needs of it.
    static const IntlValues fromLocale = mapLocaleFacts(userLocaleFacts());
    for (const auto& [name, member] : kKeys) {
        if (equalNoCase(name, key))
            return fromLocale.*member;
    }
    return std::nullopt;
}

} // namespace winsys
