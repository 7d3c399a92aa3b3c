// Speed of the budget document: loading and saving a large budget, inserting transactions in
// random date order, and a year of interest for many accounts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "platform/core/quiet_prompts.h"

namespace {

// Kept under 32,767, the most records a budget can hold with 16-bit ids.
constexpr int kLargeBudget = 32000;

// Leaves an empty budget with the message texts loaded. The prompts are installed by a static
// initializer, so that happens once per process, while the reset and the loading of the texts run
// on each call.
void freshProgram() {
    static const bool installed = [] {
        winsys::installPrompts(winsys::makeQuietPrompts({1995, 3, 16}));
        return true;
    }();
    (void)installed;
    resetProgram();
    if (!messages().loadDefault())
        std::fprintf(stderr, "bench_document: the message texts could not be loaded\n");
}

// A household enters a few transactions a day: a larger budget covers more years.
constexpr int kTransactionsPerDay = 3;

// `count` transactions in random date order, about three a day.
std::vector<Transaction> randomTransactions(int count, std::uint32_t seed) {
    // A fixed seed repeats the same sequence of raw numbers, so runs are measured on the same
    // data.
    std::mt19937 random(seed);
    // Both ends are included: 32,000 transactions give offsets 0 to 10,666, about 29 years from
    // 1990, and 4,000 give 0 to 1,333. Either way a day holds about three.
    std::uniform_int_distribution<int> dayOffset(0, count / kTransactionsPerDay);
    std::vector<Transaction> made(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Transaction& t = made[static_cast<std::size_t>(i)];
        // Made anew for each transaction because add_day changes the date in place.
        Date date(1, 1, 1990);
        date.add_day(dayOffset(random));
        t.date = date;
        t.time = Time(12, 30, 0);
        t.kind = TransactionBase::kExpense;
        t.amount = DollarAmount(static_cast<std::int32_t>(random() % 100000));
        // These are the ids that largeBudget() gives its account and its category.
        // BM_InsertRandomOrder makes neither record before it inserts.
        t.accountId = 1;
        t.categoryId = 2;
        t.setDescription(("Purchase " + std::to_string(random() % 5000)).c_str());
        t.setPayee("Market");
    }
    return made;
}

// Inserts a copy of each transaction, so one prepared vector can serve many budgets. The notes add
// text to what is saved and loaded; the insertion benchmark goes without them.
void insertAll(const std::vector<Transaction>& transactions, bool withNotes) {
    Budget& b = budget();
    for (const Transaction& source : transactions) {
        Transaction* t = b.make<Transaction>(source);
        if (withNotes)
            t->setNote("Receipt filed under household, paid by cheque, see the statement.");
        // Comes after the copy has its date, since the date decides the place in the list.
        t->insertInto(b.transactions);
    }
}

void largeBudget() {
    freshProgram();
    Budget& b = budget();
    b.make<Account>(1, Account::kBank, "Checking", "", DollarAmount(0))->insertInto(b.accounts);
    b.make<Category>(2, CategoryBase::kExpense, "Food", "", DollarAmount(0))
        ->insertInto(b.categories);
    // Generated on the first call and reused, so saving and loading in both forms work on the same
    // transactions.
    static const std::vector<Transaction> transactions = randomTransactions(kLargeBudget, 7);
    insertAll(transactions, true);
}

// Argument 0 saves the fixed form and 1 the compact one. The budget is built once, before the
// timing, and each iteration writes it to the same temporary path.
void BM_SaveBudget(benchmark::State& state) {
    largeBudget();
    options().compress = state.range(0) != 0;
    const std::string path =
        (std::filesystem::temp_directory_path() / "varnolt-bench-save.bgt").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(saveBudget(path.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * kLargeBudget);
    state.SetLabel(options().compress ? "compact" : "fixed");
    std::filesystem::remove(path);
    resetProgram();
}
BENCHMARK(BM_SaveBudget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Encodes the budget in memory first, so the timing covers the decoding and no disk access. The
// bytes are a separate copy and outlive the resets below.
void BM_LoadBudget(benchmark::State& state) {
    largeBudget();
    const std::vector<std::uint8_t> bytes =
        encodeBudget(state.range(0) ? FileForm::compact : FileForm::fixed);
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the budget of the previous round is kept out of the timing; the first round
        // clears the one that was just encoded.
        resetProgram();
        state.ResumeTiming();
        loadBudget(bytes.data(), bytes.size(), LoadOptions{false});
    }
    state.SetItemsProcessed(state.iterations() * kLargeBudget);
    // The bytes per second depend on how large each form is, so the two forms are better compared
    // by items per second, which count the same 32,000 transactions.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetLabel(state.range(0) ? "compact" : "fixed");
    resetProgram();
}
BENCHMARK(BM_LoadBudget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The cost per transaction at 32,000 must stay within twice the cost at 4,000: insertion
// goes straight to its place instead of walking the list. The days are as full at both
// sizes, so that what grows is the list alone.
void BM_InsertRandomOrder(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Prepared once, outside the loop: only copying and inserting are timed.
    const std::vector<Transaction> transactions = randomTransactions(count, 11);
    for (auto _ : state) {
        state.PauseTiming();
        freshProgram();
        state.ResumeTiming();
        insertAll(transactions, false);
    }
    // Gives a rate per transaction, so twice the cost per transaction shows as half the items per
    // second.
    state.SetItemsProcessed(state.iterations() * count);
    resetProgram();
}
BENCHMARK(BM_InsertRandomOrder)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);

// 100 bank accounts, each a year behind with weekly compounding: 5,200 interest credits.
void BM_DailyProcessingYearOfInterest(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        freshProgram();
        Budget& b = budget();
        // Must have id 1, which the accounts below name as their interest category.
        b.make<Category>(1, CategoryBase::kIncome, "Interest", "", DollarAmount(0))
            ->insertInto(b.categories);
        for (int i = 0; i < 100; ++i) {
            Account* account =
                b.make<Account>(0, Account::kBank, ("Savings " + std::to_string(i)).c_str(), "",
                                DollarAmount(100000 + i));
            account->interestRate = 450;
            account->interestCategoryId = 1;
            account->setCompoundDays(7);
            // One year before the date given to the quiet prompts. The 365 days hold 52 full
            // weeks, so each account is owed 52 credits.
            account->setLastCompoundDate(Date(3, 16, 1994));
            account->insertInto(b.accounts);
        }
        state.ResumeTiming();
        dailyProcessing();
        // 100 accounts times 52 weeks. Any other count means the timed work was not the intended
        // work, so the run is reported as an error.
        if (b.transactions.size() != 5200)
            state.SkipWithError("the interest credits were not all made");
    }
    resetProgram();
}
BENCHMARK(BM_DailyProcessingYearOfInterest)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
