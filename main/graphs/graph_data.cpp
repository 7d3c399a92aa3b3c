#include "main/graphs/graph_data.h"

#include <algorithm>

#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/collation.h"
#include "main/document/message_table.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"

namespace {

constexpr std::int64_t kUnitsPerWhole = 100;
// A slice of its own needs more than a twentieth (5 %) of the grand total.
constexpr std::int64_t kThresholdDivisor = 20;
constexpr int kTitleLength = 39;
constexpr int kNameLength = 29;

std::string cut(const std::string& text, int length) {
    return text.substr(0, static_cast<std::size_t>(length));
}

// The categories the settings name that still exist, each once, in name order.
std::vector<CategoryBase*> chosenCategories(const Budget& budget,
                                            const CategorySetParameters& settings) {
    std::vector<CategoryBase*> chosen;
    const int count =
        std::clamp<int>(settings.categoryCount, 0, CategorySetParameters::kMaxCategories);
    for (int i = 0; i < count; ++i) {
        CategoryBase* category = budget.findCategory(settings.categoryIds[i]);
        // An id named twice would count its transactions twice in one bar or slice.
        if (category && std::find(chosen.begin(), chosen.end(), category) == chosen.end())
            chosen.push_back(category);
    }
    std::stable_sort(
        chosen.begin(), chosen.end(),
        [](const CategoryBase* a, const CategoryBase* b) { return a->compare(*b) > 0; });
    return chosen;
}

// Calls `take` for every transaction of the kind wanted dated from `start` to `end`.
template <typename Take>
void walkTransactions(const Budget& budget, const Date& start, const Date& end, bool expenses,
                      Take take) {
    const std::int16_t kind = expenses ? Transaction::kExpense : Transaction::kIncome;
    for (BudgetRecord* record = budget.transactions.first(&start); record;
         record = budget.transactions.next(*record)) {
        const auto* t = dynamic_cast<const Transaction*>(record);
        if (!t)
            continue;
        if (t->date.CompareDate(end) > 0)
            break;
        if (t->date.CompareDate(start) < 0 || t->kind != kind)
            continue;
        take(*t);
    }
}

// The share of `part` in `whole` (> 0) in whole percent, rounded half up; a negative part reads
// minus its magnitude's share. Wide arithmetic: part x 100 never overflows.
long percentOf(std::int64_t part, std::int64_t whole) {
    __extension__ using Wide = __int128;
    const bool negative = part < 0;
    const Wide magnitude = negative ? -static_cast<Wide>(part) : static_cast<Wide>(part);
    const Wide scaled = magnitude * 100;
    Wide percent = scaled / whole;
    if (scaled % whole >= whole / 2)
        percent += 1;
    const auto result = static_cast<long>(percent);
    return negative ? -result : result;
}

} // namespace

std::int64_t wholeUnits(std::int64_t total) {
    return total / kUnitsPerWhole;
}

std::string dateRangeInvalidText() {
    return messages().text(msg::kDateRangeInvalid);
}

GraphDataResult buildTrendGraphData(const Budget& budget, const TrendGraphParameters& settings,
                                    TrendGraphData& data) {
    data = TrendGraphData{};
    const Date& start = settings.rangeStart;
    const Date& end = settings.rangeEnd;
    if (start.empty() || end.empty())
        return GraphDataResult::dateRangeInvalid;
    int months = 0;
    // Counting stops past a year: more is refused anyway, and a far end date must not loop long.
    for (Date month = start; month.CompareDate(end) <= 0 && months <= TrendGraphData::kMaxMonths;
         month.add_mon(1))
        ++months;
    if (months == 0 || months > TrendGraphData::kMaxMonths)
        return GraphDataResult::dateRangeInvalid;

    data.title = cut(settings.title, kTitleLength);
    data.expenses = settings.showExpenses != 0;
    data.total = settings.showTotal != 0;
    for (int m = 0; m < months; ++m) {
        Date month = start;
        month.add_mon(m);
        month.day = 1;
        char label[Date::kLongTextSize] = {};
        month.get_month_year(label, true);
        data.months.push_back(month);
        data.groupLabels.push_back(cut(label, kNameLength));
    }

    std::vector<CategoryBase*> categories;
    if (data.total) {
        const char* kind = messages().text(data.expenses ? msg::kExpenses : msg::kIncome);
        TrendGraphData::Series total;
        total.name = cut(formatMessage(messages().text(msg::kTotalOf), {kind}), kNameLength);
        data.series.push_back(std::move(total));
        categories.push_back(nullptr);
    } else {
        categories = chosenCategories(budget, settings);
        const bool references = data.expenses && settings.showBudgetLine != 0;
        for (CategoryBase* category : categories) {
            TrendGraphData::Series series;
            series.name = cut(category->name, kNameLength);
            series.categoryId = category->id;
            if (references)
                series.reference = category->monthlyBudget.amount;
            data.series.push_back(std::move(series));
        }
    }
    for (TrendGraphData::Series& series : data.series)
        series.totals.assign(static_cast<std::size_t>(months), 0);

    walkTransactions(budget, start, end, data.expenses, [&](const Transaction& t) {
        // The month numbers alone place a transaction: the span is at most a year.
        int m = t.date.month - start.month;
        if (m < 0)
            m += TrendGraphData::kMaxMonths;
        if (m >= months)
            return;
        for (std::size_t k = 0; k < categories.size(); ++k) {
            if (!categories[k] || categories[k]->matchesCategory(t.categoryId))
                data.series[k].totals[static_cast<std::size_t>(m)] += t.amount.amount;
        }
    });
    return GraphDataResult::ok;
}

GraphDataResult buildPieChartData(const Budget& budget, const PieChartParameters& settings,
                                  PieChartData& data) {
    data = PieChartData{};
    if (settings.rangeStart.empty() || settings.rangeEnd.empty())
        return GraphDataResult::dateRangeInvalid;
    data.title = cut(settings.title, kTitleLength);
    data.startDate = settings.rangeStart;
    data.endDate = settings.rangeEnd;
    data.expenses = settings.showExpenses != 0;

    const std::vector<CategoryBase*> categories = chosenCategories(budget, settings);
    std::vector<std::int64_t> totals(categories.size(), 0);
    walkTransactions(budget, settings.rangeStart, settings.rangeEnd, data.expenses,
                     [&](const Transaction& t) {
                         for (std::size_t k = 0; k < categories.size(); ++k) {
                             if (categories[k]->matchesCategory(t.categoryId)) {
                                 totals[k] += t.amount.amount;
                                 data.grandTotal += t.amount.amount;
                             }
                         }
                     });
    data.threshold = data.grandTotal / kThresholdDivisor;

    // Larger totals first; of equal totals the later name comes first, as each newcomer goes in
    // front of the first entry it is not smaller than.
    std::vector<PieChartData::Slice>& slices = data.slices;
    std::int64_t miscellaneous = 0;
    for (std::size_t k = 0; k < categories.size(); ++k) {
        if (totals[k] <= data.threshold) {
            miscellaneous += totals[k];
            continue;
        }
        PieChartData::Slice slice;
        slice.name = cut(categories[k]->name, kNameLength);
        slice.categoryId = categories[k]->id;
        slice.total = totals[k];
        auto place = std::find_if(slices.begin(), slices.end(), [&](const PieChartData::Slice& s) {
            return s.total <= slice.total;
        });
        slices.insert(place, std::move(slice));
    }
    if (miscellaneous != 0) {
        PieChartData::Slice slice;
        slice.name = messages().text(msg::kMiscellaneous);
        slice.total = miscellaneous;
        // The list's sorted insertion from the end: in front of the trailing entries whose
        // names sort at or after its own.
        std::size_t place = slices.size();
        while (place > 0 && lstrcmp(slices[place - 1].name.c_str(), slice.name.c_str()) >= 0)
            --place;
        slices.insert(slices.begin() + static_cast<std::ptrdiff_t>(place), std::move(slice));
    }
    for (PieChartData::Slice& slice : slices) {
        // No share of a grand total of 0 or less can be told.
        slice.label = data.grandTotal > 0
                          ? formatMessage("%s %li%%", {slice.name.c_str(),
                                                       percentOf(slice.total, data.grandTotal)})
                          : slice.name;
        slice.label = cut(slice.label, kNameLength);
    }
    return GraphDataResult::ok;
}
