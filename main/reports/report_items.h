#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"
#include "platform/gui/gdi.h"

class BudgetRecord;
class ReportFont;
class ReportParameters;

// What an item action sees of the window it was started from: the window's settings (the
// drill-down copies them) and its handle (owner of what the action opens).
class ReportHost {
public:
    virtual ~ReportHost() = default;
    virtual ReportParameters* settings() const = 0;
    virtual winsys::HWND handle() const = 0;
};

// Runs when the user double-clicks an item or presses Enter on it: the item's record and
// extra value, the window, and the point in the frame's client area.
using ItemAction = void (*)(BudgetRecord* record, std::int32_t extra, ReportHost& host,
                            winsys::POINT point);

struct ItemStyle {
    bool rightAligned = false;
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

inline constexpr ItemStyle kPlain{};
inline constexpr ItemStyle kBold{false, true, false, false};
inline constexpr ItemStyle kBoldUnderline{false, true, true, false};
inline constexpr ItemStyle kRight{true, false, false, false};
inline constexpr ItemStyle kRightBold{true, true, false, false};

inline constexpr winsys::COLORREF kNegativeRed = winsys::RGB(255, 0, 0);

// One piece of text of a report, placed at a column and a row (in average character widths and
// line heights of the window font).
struct ReportItem {
    int column = 0;
    int row = 0;
    // Rows added above the item by taller items earlier in the report.
    int rowOffset = 0;
    ItemStyle style;
    bool chosen = false;
    // Without a colour of its own the item takes the system's window-text colour.
    bool hasColour = false;
    winsys::COLORREF colour = 0;
    ItemAction action = nullptr;
    BudgetRecord* record = nullptr;
    // The record's id when the item was made: with the pointer, it tells whether the record
    // still stands for what the report showed.
    std::int16_t recordId = 0;
    std::int32_t extra = 0;
    // The font the user chose for this item; null = derived from the window font.
    const ReportFont* itemFont = nullptr;
    int lineSpan = 1;
    // A printed page never parts this item's row from the last row above it that shows
    // something (a total from its group's last line).
    bool keepWithPrevious = false;
    std::string text;

    int effectiveRow() const { return row + rowOffset; }
    int textLength() const { return static_cast<int>(text.size()); }
    // "@" and an account kind, or "&" and a category icon code.
    bool isIcon() const { return !text.empty() && (text[0] == '@' || text[0] == '&'); }
    // The columns a click finds the item in (a right-aligned item ends at its column).
    int leftColumn() const { return style.rightAligned ? column - textLength() : column; }
    int rightColumn() const { return style.rightAligned ? column : column + textLength(); }
};

// The sizes an icon item's width in columns follows from.
struct ItemMetrics {
    int lineHeight = 16;
    int columnWidth = 8;
    int iconWidth = 32;
    int iconHeight = 32;
};

// The items of one report, in the order the generator added them, with the accounting that
// decides which items a report keeps: an item counts as its text length plus 45 bytes, rounded
// up to 16, against the capacity reserved for the build.
class ReportItems {
public:
    static constexpr std::size_t kItemOverhead = 45;
    static constexpr std::size_t kItemRounding = 16;
    // Every report of the largest budget must fit. A budget holds at most 32,767 records; a
    // detail line of the transaction report counts at most 272 bytes in four items, and the
    // reports with more items per record (a year of trend columns) stay within this as well.
    // Only the items made are held in memory; the capacity is a limit, not an allocation.
    static constexpr std::size_t kCapacity = std::size_t{128} * 1024 * 1024;

    // Starts a build: nothing when items are already held or an earlier reservation failed.
    // False when there is no room for the accounting (the window then stays empty).
    bool reserve(std::size_t capacity = kCapacity);
    // The new item, or null when none was added (no reservation, or the capacity reached: from
    // then on nothing more is added to this build).
    ReportItem* addText(std::string_view text, int column, int row, ItemStyle style = kPlain,
                        BudgetRecord* record = nullptr, ItemAction action = nullptr,
                        const winsys::COLORREF* colour = nullptr, std::int32_t extra = 0);
    void trim();
    // Frees the items; the extents and the use count become 0 and the selection is forgotten.
    void clear();

    bool reserved() const { return reserved_; }
    bool full() const { return full_; }
    bool allocationFailed() const { return allocationFailed_; }
    std::size_t used() const { return used_; }
    int maxColumn() const { return maxColumn_; }
    int maxRow() const { return maxRow_; }
    const std::vector<ReportItem>& items() const { return items_; }
    std::vector<ReportItem>& items() { return items_; }
    bool empty() const { return items_.empty(); }

    // The item at `index`, null outside the items.
    ReportItem* at(int index);
    int selected() const { return selected_; }
    // Marks the item at `index` (-1: none) chosen; false when the selection did not change.
    bool select(int index);
    // The first item in buffer order, up to the first item below `row`, on effective row `row`
    // whose columns contain `column`; -1 when there is none.
    int hitTest(int column, int row) const;
    // Moves every item down by the extra rows of taller items before it (lineSpan).
    void layOut();
    // The first effective row of each printed page of `linesPerPage` rows, the first page's 0
    // included: a page ends early rather than part a row kept with the one above it.
    std::vector<int> pageStarts(int linesPerPage) const;

    // Counts an item of `textLength` characters in the accounting.
    static std::size_t itemBytes(std::size_t textLength);
    // Width in columns and height in rows of an item under `metrics`.
    static int extentColumns(const ReportItem& item, const ItemMetrics& metrics);

private:
    std::vector<ReportItem> items_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    int maxColumn_ = 0;
    int maxRow_ = 0;
    int selected_ = -1;
    bool reserved_ = false;
    bool full_ = false;
    bool allocationFailed_ = false;
};

// The report as text: each row a line, each item at its column (a right-aligned item's last
// character in its column), later items over earlier ones, icon items left out, parts left of
// column 0 cut.
std::string reportText(const ReportItems& items);

// The clipboard form: items of one row joined by tabs in the order they were added, a line
// break for each row stepped over, icon items as empty pieces.
std::string clipboardText(const ReportItems& items);

// Marks a total's item (null when the report was full) to print with the row above it.
inline void keepWithPrevious(ReportItem* item) {
    if (item)
        item->keepWithPrevious = true;
}

// An amount in the form AmountChar writes, for totals that may go beyond 32 bits.
std::string amountText(std::int64_t units);
