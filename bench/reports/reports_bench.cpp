// Speed of the report generators: the detail transaction report by category of a budget of
// 32,000 transactions, built into report items and laid out, and the same report as text; the
// trends report of a year and every category of that budget, and a Find All over all of it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/reports/large_budget.h"
#include "main/document/budget.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/report_items.h"
#include "main/reports/transaction_report.h"
#include "main/reports/transaction_search.h"
#include "main/reports/trends_report.h"

namespace {

TransactionReportParameters detailByCategory() {
    TransactionReportParameters settings("Transaction Detail Report");
    settings.rangeStart = Date(1, 1, 2016);
    settings.rangeEnd = Date(12, 31, 2026);
    settings.showDetail = 1;
    settings.byCategory = 1;
    return settings;
}

void BM_DetailReportByCategory(benchmark::State& state) {
    largeBudget(kLargeBudget);
    const TransactionReportParameters settings = detailByCategory();
    for (auto _ : state) {
        ReportItems items;
        items.reserve();
        buildTransactionReport(settings, items);
        items.layOut();
        benchmark::DoNotOptimize(items.items().data());
        if (items.full())
            state.SkipWithError("items were dropped");
    }
    state.SetItemsProcessed(state.iterations() * kLargeBudget);
}
BENCHMARK(BM_DetailReportByCategory)->Unit(benchmark::kMillisecond);

void BM_DetailReportAsText(benchmark::State& state) {
    largeBudget(kLargeBudget);
    ReportItems items;
    items.reserve();
    buildTransactionReport(detailByCategory(), items);
    for (auto _ : state) {
        std::string text = reportText(items);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_DetailReportAsText)->Unit(benchmark::kMillisecond);

void BM_TrendsReportOfAYear(benchmark::State& state) {
    largeBudget(kLargeBudget);
    TrendsParameters settings("Expense Trends Report");
    settings.rangeStart = Date(1, 1, 2025);
    settings.rangeEnd = Date(12, 31, 2025);
    settings.showOverUnder = 1;
    for (BudgetRecord* record : budget().categories)
        settings.select(record->id);
    for (auto _ : state) {
        ReportItems items;
        items.reserve();
        if (!buildTrendsReport(settings, items))
            state.SkipWithError("the span was refused");
        benchmark::DoNotOptimize(items.items().data());
    }
}
BENCHMARK(BM_TrendsReportOfAYear)->Unit(benchmark::kMillisecond);

void BM_FindAll(benchmark::State& state) {
    largeBudget(kLargeBudget);
    TransactionSearch search;
    // About one description in nine contains it: a long results list.
    search.settings.text = "ER 1";
    search.settings.exactMatch = false;
    search.settings.findAll = true;
    for (auto _ : state) {
        search.begin();
        const TransactionSearch::Result result = search.step();
        ReportItems items;
        items.reserve();
        buildSearchResults(result.hits, items);
        benchmark::DoNotOptimize(items.items().data());
    }
    state.SetItemsProcessed(state.iterations() * kLargeBudget);
}
BENCHMARK(BM_FindAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
