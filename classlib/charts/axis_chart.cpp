/*
 * Holds a chart's amounts by group and category and draws its two axes, with ticks, labels and
 * reference lines. The names are crosswise: WriteXAxis draws the vertical value axis and
 * WriteYAxis the horizontal one with the groups. WriteXAxis must run first, since it settles the
 * scale and measures the left margin that WriteYAxis builds on. WriteYAxis in turn works out the
 * distance between groups and the centre of the first. Pens are made when first needed and dropped
 * when their width changes.
 */
#include "classlib/charts/axis_chart.h"

#include <algorithm>

using namespace winsys;

namespace {

constexpr std::int64_t kSmallestScale = 10;
constexpr int kMarginPadding = 10;
constexpr int kTickLength = 2;
constexpr int kLabelGap = 3;

void drawText(HDC hdc, int x, int y, const std::string& text) {
    TextOut(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
}

} // namespace

// The table is indexed by group first, then category, and starts out as zeros. Negative counts
// become 0 before the cast, which would otherwise turn them into huge sizes.
AxisChart::AxisChart(const char* title, int categories, int groups, HWND parent)
    : Graph(title, categories, parent),
      amounts_(static_cast<std::size_t>(std::max(groups, 0)),
               std::vector<std::int64_t>(static_cast<std::size_t>(std::max(categories, 0)))) {}

AxisChart::~AxisChart() {
    if (barPen_)
        DeleteObject(barPen_);
}

// Both indices must be in range. The largest amount only ever rises: replacing 500 by 20 leaves it
// at 500.
void AxisChart::SetAmount(int group, int category, std::int64_t amount) {
    amounts_[static_cast<std::size_t>(group)][static_cast<std::size_t>(category)] = amount;
    largestAmount_ = std::max(largestAmount_, amount);
}

std::int64_t AxisChart::GetAmount(int group, int category) const {
    return amounts_[static_cast<std::size_t>(group)][static_cast<std::size_t>(category)];
}

// The first call makes room for all groups. From then on a group without a label of its own shows
// an empty one instead of its number.
void AxisChart::SetXLabel(int group, const char* text) {
    if (groupLabels_.empty())
        groupLabels_.resize(amounts_.size());
    const std::string label = text ? text : "";
    groupLabels_[static_cast<std::size_t>(group)] = label.substr(0, kNameLength);
}

std::string AxisChart::GetXLabel(int group) const {
    if (groupLabels_.empty())
        return std::to_string(group);
    return groupLabels_[static_cast<std::size_t>(group)];
}

void AxisChart::SetScalePenWidth(int width) {
    if (scalePen_)
        DeleteObject(scalePen_);
    // A null pen makes the next axis drawn create one with the new width.
    scalePen_ = nullptr;
    scalePenWidth_ = width;
}

void AxisChart::SetRectPenWidth(int width) {
    if (barPen_)
        DeleteObject(barPen_);
    barPen_ = nullptr;
    barPenWidth_ = width;
}

COLORREF AxisChart::GetRefPenColor(int) const {
    return RGB(0, 0, 0);
}

// Multiplies by 5 and 2 in turn, giving 10, 50, 100, 500, 1000 and so on, and stops at the first
// step that is not below the amount. 320 gives 500, 730 gives 1000, and 100 stays 100; zero or
// less gives 10.
std::int64_t AxisChart::AutomaticScale(std::int64_t largest) {
    std::int64_t scale = kSmallestScale;
    while (largest > scale) {
        scale *= 5;
        if (largest > scale)
            scale *= 2;
    }
    return scale;
}

// Maps the scale maximum to the lower edge of the top band and 0 to the baseline. With height 300,
// band 20 and maximum 1000, the plot is 260 high and 250 lands at 20 + 260 * 750 / 1000 = 215.
// Without a scale everything lies on the baseline, which also avoids dividing by zero.
int AxisChart::ValueY(std::int64_t value, int height) const {
    const std::int64_t plot = height - 2 * titleBand_;
    if (scaleMaximum <= 0)
        return height - titleBand_;
    return static_cast<int>(titleBand_ + plot * (scaleMaximum - value) / scaleMaximum);
}

// Lists the ticks from the top down. Maximum 1000, 5 intervals, height 300 and band 20 give steps
// of 200 and 52 pixels: 1000 at 20, 800 at 72, down to 0 at 280. Both divisions drop the
// remainder, so the last tick meets 0 and the baseline exactly only when nothing is left over.
std::vector<AxisChart::Tick> AxisChart::Ticks(int height) const {
    std::vector<Tick> ticks;
    const int intervals = std::max(tickIntervals, 1);
    const std::int64_t step = scaleMaximum / intervals;
    const int dy = (height - 2 * titleBand_) / intervals;
    std::int64_t value = scaleMaximum;
    int y = titleBand_;
    // A step of 0 (a scale smaller than its intervals) would never reach 0: the count bounds it.
    for (int i = 0; i <= intervals && value >= 0; ++i) {
        ticks.push_back({value, y});
        y += dy;
        value -= step;
    }
    return ticks;
}

void AxisChart::WriteXAxis(SIZE size, HDC hdc, std::uint16_t& status) {
    const int width = static_cast<int>(size.cx);
    const int height = static_cast<int>(size.cy);
    // A positive scale is kept; otherwise one is derived from the amounts. It must be settled
    // before the margin is measured and the ticks are placed.
    if (scaleMaximum <= 0)
        scaleMaximum = AutomaticScale(largestAmount_);
    SelectObject(hdc, fonts_[kAxisFont]);
    // The tick values only go down from the maximum, so its text stands for the widest label.
    const std::string top = std::to_string(scaleMaximum);
    SIZE extent;
    GetTextExtentPoint(hdc, top.c_str(), static_cast<int>(top.size()), &extent);
    axisMargin_ = static_cast<int>(extent.cx) + kMarginPadding;
    const int textHeight = static_cast<int>(extent.cy);
    if (!scalePen_)
        scalePen_ = CreatePen(PS_SOLID, scalePenWidth_, RGB(0, 0, 0));
    SelectObject(hdc, scalePen_);
    MoveToEx(hdc, axisMargin_, height - titleBand_, nullptr);
    LineTo(hdc, axisMargin_, titleBand_);

    SetTextAlign(hdc, TA_RIGHT | TA_TOP);
    for (const Tick& tick : Ticks(height)) {
        if (!status)
            break;
        MoveToEx(hdc, axisMargin_, tick.y, nullptr);
        LineTo(hdc, axisMargin_ - kTickLength, tick.y);
        // Text hangs from its top right corner here, so half the text height centres the label on
        // its tick.
        drawText(hdc, axisMargin_ - kLabelGap, tick.y - textHeight / 2, std::to_string(tick.value));
    }

    for (int k = 0; k < GetCategoryCount(); ++k) {
        const std::int64_t reference = GetCatRef(k);
        // Zero or less means no reference line, and one above the scale would fall outside the
        // plot.
        if (reference <= 0 || reference > scaleMaximum)
            continue;
        HPEN pen = CreatePen(PS_SOLID, 1, GetRefPenColor(k));
        HPEN previous = SelectObject(hdc, pen);
        const int y = ValueY(reference, height);
        MoveToEx(hdc, axisMargin_, y, nullptr);
        LineTo(hdc, width - axisMargin_, y);
        // The pen must be out of the context before it is deleted, as GDI objects may not be
        // deleted while selected.
        SelectObject(hdc, previous);
        DeleteObject(pen);
    }
}

void AxisChart::WriteYAxis(SIZE size, HDC hdc, std::uint16_t& status) {
    const int width = static_cast<int>(size.cx);
    const int height = static_cast<int>(size.cy);
    const int baseline = height - titleBand_;
    if (!scalePen_)
        scalePen_ = CreatePen(PS_SOLID, scalePenWidth_, RGB(0, 0, 0));
    SelectObject(hdc, scalePen_);
    MoveToEx(hdc, axisMargin_, baseline, nullptr);
    LineTo(hdc, width - axisMargin_, baseline);
    const int groups = GetGroupCount();
    if (groups <= 0)
        return;
    // The right margin is as wide as the left. Width 640, margin 50 and 12 groups give a pitch of
    // 540 / 12 = 45 and a first centre at 50 + 22 = 72.
    groupPitch_ = (width - 2 * axisMargin_) / groups;
    firstGroupCentre_ = axisMargin_ + groupPitch_ / 2;
    SelectObject(hdc, fonts_[kAxisFont]);
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    // Crowded labels are left out rather than written over each other.
    int lastRight = 0;
    int centre = firstGroupCentre_;
    for (int g = 0; g < groups && status; ++g, centre += groupPitch_) {
        MoveToEx(hdc, centre, baseline, nullptr);
        LineTo(hdc, centre, baseline + kTickLength);
        const std::string label = GetXLabel(g);
        SIZE extent;
        GetTextExtentPoint(hdc, label.c_str(), static_cast<int>(label.size()), &extent);
        const int left = centre - static_cast<int>(extent.cx) / 2;
        // With a pitch of 45 and labels 60 wide, the first spans 42 to 102, the second would start
        // at 87 and is left out, and the third starts at 132 and is drawn. The tick is drawn
        // either way.
        if (left > lastRight) {
            drawText(hdc, centre, baseline + kTickLength, label);
            lastRight = left + static_cast<int>(extent.cx);
        }
    }
}
