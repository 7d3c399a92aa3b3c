#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/charts/graph.h"

// A chart with a value scale on the left and a category axis of a fixed number of groups (the
// trend graph's months) along the bottom, one amount per group and category.
//
// Amounts, the scale and the reference values are 64-bit: no total is cut to fit the drawing.
class AxisChart : public Graph {
public:
    static constexpr int kDefaultTickIntervals = 5;

    AxisChart(const char* title, int categories, int groups, winsys::HWND parent);
    ~AxisChart() override;

    int GetGroupCount() const { return static_cast<int>(amounts_.size()); }
    // Raises the largest amount when it is exceeded; a negative amount never does.
    void SetAmount(int group, int category, std::int64_t amount);
    std::int64_t GetAmount(int group, int category) const;
    std::int64_t GetLargestAmount() const { return largestAmount_; }
    void SetXLabel(int group, const char* text);
    // The group's label, or its number from 0 when no labels were set.
    std::string GetXLabel(int group) const;

    // The pens are made again with the new width at the next drawing.
    void SetScalePenWidth(int width);
    void SetRectPenWidth(int width);
    int GetScalePenWidth() const { return scalePenWidth_; }
    int GetRectPenWidth() const { return barPenWidth_; }

    // Colour of a category's reference line: black here, the category's colour in bar graphs.
    virtual winsys::COLORREF GetRefPenColor(int category) const;

    void WriteXAxis(winsys::SIZE size, winsys::HDC hdc, std::uint16_t& status) override;
    void WriteYAxis(winsys::SIZE size, winsys::HDC hdc, std::uint16_t& status) override;

    // Value at the top of the scale; 0 = the next drawing chooses the smallest of 10, 50, 100,
    // 500, 1000, ... that holds the largest amount, and keeps it here. Set directly by the
    // program's options.
    std::int64_t scaleMaximum = 0;
    // Number of intervals on the value scale (at least 1 is drawn).
    int tickIntervals = kDefaultTickIntervals;

    // ---- Layout of the last drawing ----
    int GetFirstGroupCentre() const { return firstGroupCentre_; }
    int GetGroupPitch() const { return groupPitch_; }
    // The y of value `v` on the scale of a drawing of height `height`.
    int ValueY(std::int64_t value, int height) const;
    // The tick marks of the scale: value and y, top first.
    struct Tick {
        std::int64_t value;
        int y;
    };
    std::vector<Tick> Ticks(int height) const;
    // The scale maximum the automatic scale chooses for `largest`.
    static std::int64_t AutomaticScale(std::int64_t largest);

protected:
    std::vector<std::vector<std::int64_t>> amounts_;
    std::vector<std::string> groupLabels_;
    std::int64_t largestAmount_ = 0;
    winsys::HPEN barPen_ = nullptr;
    int barPenWidth_ = 1;
    int firstGroupCentre_ = 0;
    int groupPitch_ = 0;
};
