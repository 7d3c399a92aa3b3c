/*
 * Sums the budget's transactions into one column per month and lays them out as a table with a row
 * per chosen category, total expenses and total income. The span is checked first, because the
 * month sums live in fixed arrays of twelve; then the rows are made, the transactions are added up
 * in one pass, and the items are written from top to bottom. Each amount cell carries its month
 * index and, where it has one, its category, from which the drill-down action later rebuilds the
 * dates and opens a transaction report for that month.
 */
#include "main/reports/trends_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/reports/report_actions.h"

namespace {

// This is also the length of the calendar year that monthIndex() wraps by, so raising it would not
// simply allow longer reports.
constexpr int kMaxMonths = 12;
constexpr int kHeadingCentre = 20;
constexpr int kHeadingWidth = 40;
constexpr int kNameColumn = 3;
constexpr int kLabelColumn = 25;
constexpr int kFirstMonthColumn = 50;
constexpr int kMonthColumnWidth = 20;

using MonthSums = std::array<std::int64_t, kMaxMonths>;

struct TrendRow {
    CategoryBase* category = nullptr;
    MonthSums sums{};
};

int monthColumn(int month) {
    return kFirstMonthColumn + kMonthColumnWidth * month;
}

// Gives the column of a date within the range. From a November start, February is 2 - 11 = -9,
// plus 12 gives 3. The year is not looked at, so the date must lie in a range of at most twelve
// months.
int monthIndex(const Date& date, const Date& start) {
    const int m = date.month - start.month;
    return m < 0 ? m + kMaxMonths : m;
}

// One row per selected category that still exists, each once, ordered by name as the
// category list orders records.
std::vector<TrendRow> makeRows(const TrendsParameters& s) {
    std::vector<TrendRow> rows;
    const RecordList& categories = budget().categories;
    for (int i = 0; i < s.categoryCount && i < CategorySetParameters::kMaxCategories; ++i) {
        auto* category = dynamic_cast<CategoryBase*>(categories.findById(s.categoryIds[i]));
        if (!category)
            continue;
        // An id given twice would count its spending twice in its own row.
        if (std::any_of(rows.begin(), rows.end(),
                        [&](const TrendRow& row) { return row.category == category; }))
            continue;
        rows.push_back({category, {}});
    }
    // A positive compare() means that a comes before b, the reverse of the strcmp habit.
    std::stable_sort(rows.begin(), rows.end(), [](const TrendRow& a, const TrendRow& b) {
        return a.category->compare(*b.category) > 0;
    });
    return rows;
}

// The month index and the flag are packed into the extra value that monthDrillDownAction()
// unpacks. A null record marks a total, which opens a summary instead of one category's detail.
void addMonthCells(ReportItems& items, const MonthSums& values, int months, int row,
                   CategoryBase* record, bool redWhenNegative, std::int32_t flag = 0) {
    for (int i = 0; i < months; ++i) {
        const std::int64_t value = values[static_cast<std::size_t>(i)];
        items.addText(amountText(value), monthColumn(i), row, kRight, record, monthDrillDownAction,
                      redWhenNegative && value < 0 ? &kNegativeRed : nullptr, i | flag);
    }
}

// What is left of the budget: 300 budgeted and 350 spent gives -50, which is shown in red. All
// twelve entries are filled, but only the report's months are displayed.
MonthSums overUnder(std::int64_t budgetAmount, const MonthSums& spent) {
    MonthSums result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = budgetAmount - spent[i];
    return result;
}

} // namespace

int trendsMonthCount(const TrendsParameters& s) {
    // With a start on November 1 and an end on February 31 the dates tried are the 1st of
    // November, December, January and February, which gives 4; March 1 is past the end. The
    // highest result is 13.
    int count = 0;
    // Counting stops past a year: more is refused anyway, and a far end date must not loop long.
    for (Date date = s.rangeStart; date.CompareDate(s.rangeEnd) <= 0 && count <= kMaxMonths;
         date.add_mon(1))
        ++count;
    return count;
}

bool buildTrendsReport(const TrendsParameters& s, ReportItems& items) {
    const int months = trendsMonthCount(s);
    if (months == 0 || months > kMaxMonths)
        return false;
    std::vector<TrendRow> rows = makeRows(s);

    // Sums and differences run in 64 bits: a year of a large budget passes what 32 bits hold.
    MonthSums expenses{};
    MonthSums income{};
    const Budget& b = budget();
    for (BudgetRecord* record = b.transactions.first(&s.rangeStart); record;
         record = b.transactions.next(*record)) {
        const auto* t = dynamic_cast<const Transaction*>(record);
        if (!t)
            continue;
        // The list runs in date order, so nothing after this one can fall in the range.
        if (t->date.CompareDate(s.rangeEnd) > 0)
            break;
        if (t->date.CompareDate(s.rangeStart) < 0)
            continue;
        const auto m = static_cast<std::size_t>(monthIndex(t->date, s.rangeStart));
        // Income counts whatever its category; the selection limits only the expenses.
        if (t->kind == Transaction::kIncome) {
            income[m] += t->amount.amount;
        } else if (t->kind == Transaction::kExpense) {
            bool counted = false;
            // The loop does not stop at the first match, as several rows can cover one
            // transaction. An expense of 40 under a chosen member and its chosen major category
            // adds 40 to both rows, but 40 only once to the total.
            for (TrendRow& row : rows) {
                if (row.category->matchesCategory(t->categoryId)) {
                    row.sums[m] += t->amount.amount;
                    counted = true;
                }
            }
            // A member and its major category both chosen: the expense is spent once.
            if (counted)
                expenses[m] += t->amount.amount;
        }
    }

    const std::string title = messages().text(msg::kTrendsTitle);
    const int length = static_cast<int>(title.size());
    items.addText(title, kHeadingCentre - (kHeadingWidth - length) / 2, 0, kBoldUnderline);
    char date[Date::kShortTextSize] = {};
    today().get_date(date);
    const std::string dateText = date;
    items.addText(dateText, kHeadingCentre - static_cast<int>(dateText.size()) / 2, 1, kPlain);
    items.addText(messages().text(msg::kCategoryText), 1, 3, kBold);
    for (int j = 0; j < months; ++j) {
        Date month = s.rangeStart;
        month.add_mon(j);
        char text[64] = {};
        month.get_month_year(text, false);
        items.addText(text, monthColumn(j), 3, kRightBold);
    }

    int r = 5;
    std::int64_t totalBudget = 0;
    for (TrendRow& row : rows) {
        CategoryBase* category = row.category;
        if (category->iconCode != 0) {
            const std::string icon = {'&', static_cast<char>(category->iconCode)};
            items.addText(icon, 0, r, kPlain);
        }
        items.addText(category->name, kNameColumn, r, kPlain, category, openRecordAction);
        items.addText(messages().text(msg::kExpenses), kLabelColumn, r, kBold);
        addMonthCells(items, row.sums, months, r, category, false);
        r += 1;
        if (!s.showOverUnder)
            continue;
        const std::int64_t monthly = category->monthlyBudget.amount;
        totalBudget += monthly;
        if (monthly != 0) {
            items.addText(messages().text(msg::kOverUnder), kLabelColumn, r, kBold);
            addMonthCells(items, overUnder(monthly, row.sums), months, r, category, true);
        }
        r += 2;
    }
    r += 1;
    items.addText(messages().text(msg::kTotalExpenses), 1, r, kBold);
    addMonthCells(items, expenses, months, r, nullptr, false);
    r += 1;
    // With no budget among the chosen categories there is nothing to compare the total with, so
    // the line is left out.
    if (s.showOverUnder && totalBudget != 0) {
        items.addText(messages().text(msg::kOverUnder), kLabelColumn, r, kBold);
        addMonthCells(items, overUnder(totalBudget, expenses), months, r, nullptr, true);
        r += 2;
    }
    items.addText(messages().text(msg::kTotalIncome), 1, r, kBold);
    // The income cells open the month's income: an expense summary there would show what
    // the row does not count.
    addMonthCells(items, income, months, r, nullptr, false, kIncomeMonthFlag);
    return true;
}

void monthDrillDownAction(BudgetRecord* record, std::int32_t extra, ReportHost& host,
                          winsys::POINT point) {
    // The month is worked out from the start date of the report that was clicked, so a host
    // without settings or without a start date does nothing.
    ReportParameters* settings = host.settings();
    const Date* start = settings ? settings->startDate() : nullptr;
    if (!start)
        return;
    Date first = *start;
    // The low 16 bits are the column: with a November start, 3 leads to February, and the range
    // becomes February 1 to its last day. The mask keeps the income flag out of the month count.
    first.add_mon(extra & 0xFFFF);
    first.day = 1;
    Date last = first;
    last.day = static_cast<std::int8_t>(first.days_in_mon());
    auto report = std::make_unique<TransactionReportParameters>(
        messages().text(record ? msg::kTransactionDetailTitle : msg::kTransactionSummaryTitle));
    report->rangeStart = first;
    report->rangeEnd = last;
    report->showDetail = record ? 1 : 0;
    report->showIncome = (extra & kIncomeMonthFlag) != 0 ? 1 : 0;
    report->byCategory = 1;
    report->toPrinter = 0;
    report->windowX = static_cast<std::int16_t>(point.x + kDrillOffset);
    report->windowY = static_cast<std::int16_t>(point.y + kDrillOffset);
    // Without a record no category is selected, and the summary covers them all.
    if (record)
        report->select(record->id);
    // The new window owns the settings once it is shown.
    if (report->generate(nullptr) == 1)
        report.release();
}
