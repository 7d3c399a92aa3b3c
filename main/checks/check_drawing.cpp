/*
 * Draws one cheque on a device context: date, year, payee, amount, then the amount in words with
 * its fraction and a line. placeCheck() decides the positions, calling back into a measurer that
 * selects fonts on the same context; drawing then reuses that measurer. The mapping mode must be
 * set before measuring, so that extents and positions share one unit. Font, alignment and mode are
 * put back at the end.
 */
#include "main/checks/check_drawing.h"

using namespace winsys;

namespace {

// Measures with the printer's font and with fonts made at smaller heights, keeping the last
// one made so that the words are drawn in it.
class PrinterMeasure final : public CheckTextMeasure {
public:
    explicit PrinterMeasure(HDC hdc) : hdc_(hdc) {
        TEXTMETRIC metrics;
        GetTextMetrics(hdc_, &metrics);
        startHeight_ = metrics.tmHeight;
    }
    ~PrinterMeasure() override {
        // A font can't be deleted while it is selected, so the printer's own goes back first.
        if (startFont_)
            SelectObject(hdc_, startFont_);
        if (made_)
            DeleteObject(made_);
    }
    // A copy would delete the same font twice.
    PrinterMeasure(const PrinterMeasure&) = delete;
    PrinterMeasure& operator=(const PrinterMeasure&) = delete;

    int startHeight() override { return startHeight_; }

    TextExtent extent(const std::string& text, int height) override {
        use(height);
        SIZE size{};
        GetTextExtentPoint(hdc_, text.c_str(), static_cast<int>(text.size()), &size);
        return {size.cx, size.cy};
    }

    // Selects the font of `height`: the printer's own at the start height.
    void use(int height) {
        if (height == startHeight_) {
            if (startFont_)
                SelectObject(hdc_, startFont_);
            return;
        }
        if (!made_ || madeHeight_ != height) {
            LOGFONT description{};
            // A positive height means the cell height, the same measure as tmHeight.
            description.lfHeight = height;
            HFONT font = CreateFontIndirect(&description);
            HGDIOBJ previous = SelectObject(hdc_, font);
            // Only the first replaced font is the printer's; later ones are fonts made here.
            if (!startFont_)
                startFont_ = previous;
            // The old font is deleted only now that the new one has taken its place in the
            // context.
            if (made_)
                DeleteObject(made_);
            made_ = font;
            madeHeight_ = height;
        }
        SelectObject(hdc_, made_);
    }

private:
    HDC hdc_;
    int startHeight_ = 0;
    HGDIOBJ startFont_ = nullptr;
    HFONT made_ = nullptr;
    int madeHeight_ = 0;
};

void out(HDC hdc, const CheckText& text) {
    // A distance of 250 from the top is drawn at y = -250.
    TextOut(hdc, text.x, -text.y, text.text.c_str(), static_cast<int>(text.text.size()));
}

} // namespace

void drawCheck(HDC hdc, const CheckLayout& layout, CheckUnit unit, const CheckContent& content,
               const std::uint16_t* printing) {
    if (!*printing)
        return;
    // Both modes have y growing upwards: a distance d from the top is the coordinate -d.
    const int previousMode =
        SetMapMode(hdc, unit == CheckUnit::hundredthInch ? MM_LOENGLISH : MM_LOMETRIC);
    const UINT previousAlign = SetTextAlign(hdc, TA_LEFT | TA_BASELINE);
    {
        PrinterMeasure measure(hdc);
        const CheckFields f = placeCheck(layout, unit, content, measure);
        // Measuring may have left a smaller font selected.
        measure.use(measure.startHeight());
        for (const CheckText* text : {&f.date, &f.year, &f.payee, &f.amount}) {
            // Read again before each text, so clearing the flag midway stops the rest.
            if (!*printing)
                break;
            out(hdc, *text);
        }
        if (f.wordsFit && *printing) {
            measure.use(f.words.height);
            out(hdc, f.words);
            // The fraction's x is its right end: at x = 700, a text 90 wide covers 610 to 700.
            SetTextAlign(hdc, TA_RIGHT | TA_BASELINE);
            out(hdc, f.fraction);
            SetTextAlign(hdc, TA_LEFT | TA_BASELINE);
            MoveToEx(hdc, f.lineFrom, -f.lineY, nullptr);
            LineTo(hdc, f.lineTo, -f.lineY);
        }
    }
    SetTextAlign(hdc, previousAlign);
    SetMapMode(hdc, previousMode);
}
