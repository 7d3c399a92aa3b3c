// Speed of the report generators: the detail transaction report by category of a budget of
// 32,000 transactions, built into report items and laid out, and the same report as text; the
// trends report of a year and every category of that budget, and a Find All over all of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/reports/report_items.h"
#include "main/reports/transaction_report.h"
#include "main/reports/transaction_search.h"
#include "main/reports/trends_report.h"
#include "platform/core/quiet_prompts.h"

namespace {

constexpr int kLargeBudget = 32000;
constexpr int kCategories = 40;
constexpr int kAccounts = 6;

// A budget of `count` expenses over ten years, spread over 40 categories and 6 accounts.
void largeBudget(int count) {
    static const bool installed = [] {
        winsys::installPrompts(winsys::makeQuietPrompts({2026, 7, 20}));
        ::setenv("VARNOLT_RESOURCE_DIR", VARNOLT_BUILT_RESOURCES, 0);
        return true;
    }();
    (void)installed;
    resetProgram();
    if (!messages().loadDefault())
        std::fprintf(stderr, "bench_reports: the message texts could not be loaded\n");
    Budget& b = budget();
    for (int i = 0; i < kCategories; ++i) {
        const std::string name = "Category " + std::to_string(100 + i);
        auto* category = b.make<Category>(++b.idCounter, CategoryBase::kExpense, name.c_str(), "",
                                          DollarAmount(10000));
        category->insertInto(b.categories);
    }
    for (int i = 0; i < kAccounts; ++i) {
        const std::string name = "Account " + std::to_string(i);
        auto* account =
            b.make<Account>(++b.idCounter, Account::kBank, name.c_str(), "", DollarAmount(0));
        account->insertInto(b.accounts);
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> day(0, 3650);
    std::uniform_int_distribution<int> category(1, kCategories);
    std::uniform_int_distribution<int> account(kCategories + 1, kCategories + kAccounts);
    std::uniform_int_distribution<int> cents(100, 50000);
    for (int i = 0; i < count; ++i) {
        auto* t = b.make<Transaction>();
        t->kind = Transaction::kExpense;
        Date date(1, 1, 2016);
        date.add_day(day(random));
        t->date = date;
        t->setDescription(("Purchase number " + std::to_string(i)).c_str());
        t->amount = DollarAmount(cents(random));
        t->categoryId = static_cast<std::int16_t>(category(random));
        t->accountId = static_cast<std::int16_t>(account(random));
        t->insertInto(b.transactions);
    }
}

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
