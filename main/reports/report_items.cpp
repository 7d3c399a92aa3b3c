/*
 * Collects a report's text pieces during a build and answers questions about them afterwards. A
 * build starts with reserve, adds pieces through addText until the byte accounting says the report
 * is full, and may then trim. Selection, hit testing, layout, page breaks and the two text forms
 * all read the same item list. hitTest counts on items standing in ascending row order. After any
 * item's lineSpan changes, layOut must run before effective rows are used again.
 */
#include "main/reports/report_items.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "classlib/values/dollar_amount.h"
#include "classlib/values/regional_settings.h"
#include "main/document/budget_record.h"

// Rounds up to whole steps of 16: 3 characters give 48 and stay 48, while 4 characters give 49 and
// count as 64.
std::size_t ReportItems::itemBytes(std::size_t textLength) {
    const std::size_t raw = textLength + kItemOverhead;
    return (raw + kItemRounding - 1) / kItemRounding * kItemRounding;
}

// A repeated call during a build changes nothing and answers true, so the first capacity stands.
bool ReportItems::reserve(std::size_t capacity) {
    if (reserved_ || allocationFailed_)
        return reserved_;
    if (capacity == 0) {
        // This mark outlives clear(), so once a capacity of 0 has been refused, later calls are
        // refused too.
        allocationFailed_ = true;
        return false;
    }
    reserved_ = true;
    capacity_ = capacity;
    used_ = 0;
    full_ = false;
    selected_ = -1;
    return true;
}

// The pointer returned goes into the vector, so use it before the next addText, which may move the
// items.
ReportItem* ReportItems::addText(std::string_view text, int column, int row, ItemStyle style,
                                 BudgetRecord* record, ItemAction action,
                                 const winsys::COLORREF* colour, std::int32_t extra) {
    if (full_ || !reserved_)
        return nullptr;
    // The rule keeps an item only while its own unrounded size leaves the buffer short of the
    // capacity; the rounded size is what it then takes up.
    if (used_ + text.size() + kItemOverhead >= capacity_) {
        // With a capacity of 64, a first text of 18 characters fits (63 is below 64) and takes up
        // 64; one of 19 is refused. Once the mark is set, even a shorter text is turned away, so a
        // report is cut at one point and has no gaps.
        full_ = true;
        return nullptr;
    }
    ReportItem& item = items_.emplace_back();
    item.column = column;
    item.row = row;
    item.style = style;
    item.record = record;
    // The id is copied now because the record behind the pointer may change later.
    item.recordId = record ? record->id : 0;
    item.action = action;
    item.extra = extra;
    if (colour) {
        item.hasColour = true;
        item.colour = *colour;
    }
    item.text.assign(text);
    used_ += itemBytes(text.size());
    maxRow_ = std::max(maxRow_, row);
    // A left-aligned item reaches one column past its last character, a right-aligned one ends in
    // its own column.
    maxColumn_ = std::max(maxColumn_, style.rightAligned ? column : column + item.textLength());
    return &item;
}

void ReportItems::trim() {
    items_.shrink_to_fit();
}

// Ends the reservation as well, so the next build has to call reserve again before addText accepts
// anything.
void ReportItems::clear() {
    items_.clear();
    items_.shrink_to_fit();
    used_ = 0;
    maxColumn_ = 0;
    maxRow_ = 0;
    selected_ = -1;
    reserved_ = false;
    full_ = false;
}

ReportItem* ReportItems::at(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

// An index outside the items counts as -1, so passing one clears the selection.
bool ReportItems::select(int index) {
    if (!at(index))
        index = -1;
    if (index == selected_)
        return false;
    if (ReportItem* old = at(selected_))
        old->chosen = false;
    selected_ = index;
    if (ReportItem* chosen = at(selected_))
        chosen->chosen = true;
    return true;
}

int ReportItems::hitTest(int column, int row) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const ReportItem& item = items_[i];
        const int itemRow = item.effectiveRow();
        // Stopping here relies on the row order of the items; one added out of order further on
        // would not be found.
        if (itemRow > row)
            break;
        // Both ends count: a left-aligned item of 4 characters at column 10 is hit from column 10
        // to 14.
        if (itemRow == row && column >= item.leftColumn() && column <= item.rightColumn())
            return static_cast<int>(i);
    }
    return -1;
}

// Offsets are worked out afresh from the start, so it can run again after each font change. With
// an item of lineSpan 3 on row 0, total becomes 2 when row 1 begins, and that row is then shown at
// row 3.
void ReportItems::layOut() {
    int total = 0;
    int span = 0;
    int previousRow = 0;
    bool first = true;
    for (ReportItem& item : items_) {
        // The tallest item of a row counts once, when the next row begins; items sharing a row
        // therefore get the same offset.
        if (!first && item.row > previousRow && span > 1) {
            total += span - 1;
            span = 0;
        }
        item.rowOffset = total;
        // The rows added below make the report longer: scrolling must reach them.
        maxRow_ = std::max(maxRow_, item.effectiveRow() + item.lineSpan - 1);
        span = std::max(span, item.lineSpan);
        previousRow = item.row;
        first = false;
    }
}

int ReportItems::extentColumns(const ReportItem& item, const ItemMetrics& metrics) {
    if (!item.isIcon())
        return item.textLength();
    if (metrics.iconHeight <= 0 || metrics.columnWidth <= 0)
        return 1;
    // Scales the icon to the line height and rounds up past the last full column: with the default
    // metrics 16 * 32 / 32 / 8 + 1 gives 3 columns.
    return metrics.lineHeight * metrics.iconWidth / metrics.iconHeight / metrics.columnWidth + 1;
}

// Effective rows index a table here, so none may be negative. One kept item marks its whole row as
// kept.
std::vector<int> ReportItems::pageStarts(int linesPerPage) const {
    enum : std::uint8_t { kBlank, kShown, kKept };
    int last = -1;
    for (const ReportItem& item : items_)
        last = std::max(last, item.effectiveRow());
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(last + 1), kBlank);
    for (const ReportItem& item : items_) {
        std::uint8_t& row = rows[static_cast<std::size_t>(item.effectiveRow())];
        row = std::max<std::uint8_t>(row, item.keepWithPrevious ? kKept : kShown);
    }
    const auto at = [&rows](int row) { return rows[static_cast<std::size_t>(row)]; };

    std::vector<int> starts{0};
    const int lines = std::max(1, linesPerPage);
    for (int start = 0; start + lines <= last;) {
        const int next = start + lines;
        int probe = next;
        // Blank rows at the top of the next page are looked through, as a kept row below them
        // still belongs to the last shown row above.
        while (probe <= last && at(probe) == kBlank)
            ++probe;
        int moved = next;
        // With 10 lines a page, a kept row 10 and a shown row 9, the page starts at 9 instead of
        // 10. If row 9 is kept too, the search goes on upwards.
        while (probe <= last && at(probe) == kKept) {
            int above = probe - 1;
            while (above > start && at(above) == kBlank)
                --above;
            // A page of nothing but kept rows is parted where it is full.
            if (above <= start) {
                moved = next;
                break;
            }
            moved = above;
            probe = above;
        }
        // The new start is always beyond the old one, which is what ends the loop.
        start = moved;
        starts.push_back(start);
    }
    return starts;
}

std::string reportText(const ReportItems& items) {
    std::vector<std::string> lines;
    for (const ReportItem& item : items.items()) {
        if (item.isIcon() || item.effectiveRow() < 0)
            continue;
        const auto row = static_cast<std::size_t>(item.effectiveRow());
        if (lines.size() <= row)
            lines.resize(row + 1);
        std::string& line = lines[row];
        // A right-aligned item's last character stands in its column.
        int start = item.style.rightAligned ? item.column - item.textLength() + 1 : item.column;
        std::string_view text = item.text;
        if (start < 0) {
            // A text starting at column -2 loses its first 2 characters; the limit to its length
            // covers one lying wholly to the left.
            text.remove_prefix(
                std::min<std::size_t>(text.size(), static_cast<std::size_t>(-start)));
            start = 0;
        }
        const std::size_t end = static_cast<std::size_t>(start) + text.size();
        if (line.size() < end)
            line.resize(end, ' ');
        line.replace(static_cast<std::size_t>(start), text.size(), text);
    }
    std::string out;
    for (std::string& line : lines) {
        // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

std::string clipboardText(const ReportItems& items) {
    std::string out;
    out.reserve(items.used());
    int last = -1;
    for (const ReportItem& item : items.items()) {
        const int row = item.effectiveRow();
        if (row <= last) {
            // The first item gets neither tab nor line break, whatever row it is on, because last
            // is still -1.
            out += '\t';
        } else if (last != -1) {
            for (int r = last; r < row; ++r)
                out += "\r\n";
        }
        if (!item.isIcon())
            out += item.text;
        last = row;
    }
    return out;
}

std::string amountText(std::int64_t units) {
    if (units >= INT32_MIN && units <= INT32_MAX) {
        char text[DollarAmount::kTextSize];
        DollarAmount(static_cast<std::int32_t>(units)).AmountChar(text);
        return text;
    }
    const RegionalSettings& regional = regionalSettings();
    const std::int64_t multiplier = regional.currencyMultiplier();
    // Adding 1 before negating keeps the smallest 64-bit value from overflowing: -5 becomes 4,
    // then 5.
    const std::uint64_t magnitude = units < 0 ? static_cast<std::uint64_t>(-(units + 1)) + 1
                                              : static_cast<std::uint64_t>(units);
    char text[40];
    // The remainder is padded with zeros: with a multiplier of 100, 2 digits and a point,
    // -3000000005 becomes -30000000.05.
    std::snprintf(
        text, sizeof text, "%s%llu%c%0*llu", units < 0 ? "-" : "",
        static_cast<unsigned long long>(magnitude / static_cast<std::uint64_t>(multiplier)),
        regional.decimalChar, regional.currencyDigits,
        static_cast<unsigned long long>(magnitude % static_cast<std::uint64_t>(multiplier)));
    return text;
}
