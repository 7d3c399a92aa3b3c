#pragma once

// The user's regional settings as the value types use them: read once, on first use, from
// WIN.INI's "intl" section (which the window system answers from the locale where it has no
// keys), and the month names from KAVREL's own string table.

struct RegionalSettings {
    static constexpr int kPictureCount = 12;
    static constexpr int kMonthNameSize = 15;

    // Row of the short-date picture table ("M/d/yy" ... "yy/MM/dd"), 0..11.
    int pictureIndex = 0;
    // 2 or 3: amounts count hundredths or thousandths.
    int currencyDigits = 2;
    char decimalChar = '.';
    // Skipped wherever it stands when amounts are read: "," unless that is the decimal
    // character, then 0 (none).
    char thousandsChar = ',';
    // January .. December, at most 14 characters each.
    char monthNames[12][kMonthNameSize] = {};

    // The field order of the short-date picture: 0 month, day, year; 1 day, month, year;
    // 2 year, month, day.
    int pictureGroup() const { return pictureIndex / 4; }
    // Whether the picture writes the month ("MM") and the day ("dd") with two digits.
    bool monthTwoDigits() const;
    bool dayTwoDigits() const;
    // 100 or 1000 units per whole currency unit.
    int currencyMultiplier() const { return currencyDigits == 3 ? 1000 : 100; }
};

// The short-date pictures in table order: "M/d/yy", "MM/d/yy", ... "yy/MM/dd".
const char* shortDatePicture(int index);

// The settings, read on first use.
const RegionalSettings& regionalSettings();

// Reads the settings again (after a test has written an "intl" section to WIN.INI).
void reloadRegionalSettings();
