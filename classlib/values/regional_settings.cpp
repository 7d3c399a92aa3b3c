#include "classlib/values/regional_settings.h"

#include <cstring>
#include <string>

#include "classlib/kavrel_resources.h"
#include "platform/core/profile.h"

namespace {

constexpr const char* kPictures[RegionalSettings::kPictureCount] = {
    "M/d/yy",  "MM/d/yy",  "M/dd/yy", "MM/dd/yy", "d/M/yy",  "dd/M/yy",
    "d/MM/yy", "dd/MM/yy", "yy/M/d",  "yy/MM/d",  "yy/M/dd", "yy/MM/dd",
};

// The user's field order always counts: a picture with a four-digit year or with "." or "-"
// between its fields is matched as the row that writes the same fields with "yy" and "/".
// Dates are still read and written with "/" and the year rule's digits.
std::string tableForm(const char* picture) {
    std::string form;
    for (const char* p = picture; *p; ++p) {
        if (std::strncmp(p, "yyyy", 4) == 0) {
            form += "yy";
            p += 3;
        } else if (*p == '.' || *p == '-') {
            form += '/';
        } else {
            form += *p;
        }
    }
    return form;
}

int pictureIndexOf(const char* picture) {
    const std::string form = tableForm(picture);
    for (int i = 0; i < RegionalSettings::kPictureCount; ++i) {
        if (form == kPictures[i]) {
            return i;
        }
    }
    return 0;
}

// A decimal character that amounts could not be read back with (a digit, the sign, or none)
// counts as unknown, and unknown settings take their defaults.
char usableDecimal(char c) {
    if (c == '\0' || c == '-' || (c >= '0' && c <= '9')) {
        return '.';
    }
    return c;
}

RegionalSettings readSettings() {
    RegionalSettings settings;

    // Read more than the longest picture so that a longer one ("MM/dd/yyyy") is not cut down
    // to a picture it is not.
    char picture[32];
    winsys::GetProfileString("intl", "sShortDate", "", picture, sizeof picture);
    settings.pictureIndex = pictureIndexOf(picture);

    const unsigned digits = winsys::GetProfileInt("intl", "iCurrDigits", 2);
    settings.currencyDigits = digits == 3 ? 3 : 2;

    char decimal[8];
    winsys::GetProfileString("intl", "sDecimal", ".", decimal, sizeof decimal);
    settings.decimalChar = usableDecimal(decimal[0]);
    settings.thousandsChar = settings.decimalChar == ',' ? '\0' : ',';

    for (unsigned month = 1; month <= 12; ++month) {
        kavrelLoadString(month, settings.monthNames[month - 1], RegionalSettings::kMonthNameSize);
    }
    return settings;
}

RegionalSettings& storedSettings() {
    static RegionalSettings settings = readSettings();
    return settings;
}

} // namespace

bool RegionalSettings::monthTwoDigits() const {
    return std::strstr(shortDatePicture(pictureIndex), "MM") != nullptr;
}

bool RegionalSettings::dayTwoDigits() const {
    return std::strstr(shortDatePicture(pictureIndex), "dd") != nullptr;
}

const char* shortDatePicture(int index) {
    return index >= 0 && index < RegionalSettings::kPictureCount ? kPictures[index] : kPictures[0];
}

const RegionalSettings& regionalSettings() {
    return storedSettings();
}

void reloadRegionalSettings() {
    storedSettings() = readSettings();
}
