#pragma once

#include <cstdint>
#include <string>

#include "classlib/values/date_time.h"
#include "main/document/check_layout.h"

// Where each text of a cheque goes on the form, worked out without a device: the program's
// printer and the command line place the same texts at the same points.

// What one cheque says.
struct CheckContent {
    Date date;
    std::string payee;
    // The whole cheque in the smallest currency unit; a split cheque is the sum of its parts,
    // so it may exceed what one transaction holds.
    std::int64_t amount = 0;
};

// The test print's cheque: dated `today`, payable to "**VOID**", 10000 units.
CheckContent testCheckContent(const Date& today);

// Whether the amount can be written on a cheque: words exist only for whole parts below
// 1,000,000, and a cheque for less than nothing means nothing.
bool checkAmountPrintable(std::int64_t amount);

// The amount in words with a capital first letter ("Zero" below one unit) and its fraction:
// hundredths as "n/100", or with three currency digits thousandths as "n/1000". Only for
// printable amounts.
struct AmountWords {
    std::string words;
    std::string fraction;
};
AmountWords checkAmountWords(std::int64_t amount);

// The amount in figures, as the amount fields show it ("1234.56").
std::string checkAmountText(std::int64_t amount);

// Logical units of the printed page: hundredths of an inch, or tenths of a millimetre for a
// layout in millimetres (its values are then multiplied by 10).
int checkUnitScale(CheckUnit unit);
const char* checkUnitName(CheckUnit unit);

struct TextExtent {
    int width = 0;
    int height = 0;
};

// How wide texts are in the printer's fonts. The words are tried in ever smaller fonts until
// they fit their area.
class CheckTextMeasure {
public:
    virtual ~CheckTextMeasure() = default;
    // The text height of the font the printer starts with.
    virtual int startHeight() = 0;
    // The extent of `text` in a font of `height` logical units; startHeight() means the
    // printer's own font.
    virtual TextExtent extent(const std::string& text, int height) = 0;
};

// A fixed-pitch face, for placing texts without a printer: every character, blanks included,
// advances 3/5 of the font height, the start font is 12 points high.
class FixedPitchMeasure final : public CheckTextMeasure {
public:
    explicit FixedPitchMeasure(CheckUnit unit) : unit_(unit) {}
    int startHeight() override;
    TextExtent extent(const std::string& text, int height) override;

private:
    CheckUnit unit_;
};

// One text on the form: x from the left edge, y the baseline's distance from the top edge,
// both in logical units; `height` the height of its font.
struct CheckText {
    int x = 0;
    int y = 0;
    int height = 0;
    std::string text;
};

struct CheckFields {
    CheckText date;
    CheckText year;
    CheckText payee;
    CheckText amount;
    // False when no font was small enough: the words area stays empty.
    bool wordsFit = false;
    CheckText words;
    // x is the fraction's right end, the right edge of the words area.
    CheckText fraction;
    // The line that fills the gap between the words and the fraction, half the words' height
    // above their baseline.
    int lineFrom = 0;
    int lineTo = 0;
    int lineY = 0;
};

// Places a printable cheque on `layout`: each text starts at its area's left edge with its
// baseline on the area's top line; only the areas are used.
CheckFields placeCheck(const CheckLayout& layout, CheckUnit unit, const CheckContent& content,
                       CheckTextMeasure& measure);
