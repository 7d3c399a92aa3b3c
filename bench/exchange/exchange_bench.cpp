// Speed of the imports: a QIF file and a delimited text file of N transactions into a budget
// that already holds 16,000. The cost must grow linearly with N. Records have 16-bit ids, so a
// budget holds at most 32,767 of them: the budget and the largest file together stay below.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/exchange/import_session.h"
#include "platform/core/quiet_prompts.h"

namespace {

constexpr int kLargeBudget = 16000;

// A budget of 16,000 transactions over about fifteen years, one account and one category.
void largeBudget() {
    static const bool installed = [] {
        winsys::installPrompts(winsys::makeQuietPrompts({1995, 3, 16}));
        return true;
    }();
    (void)installed;
    resetProgram();
    if (!messages().loadDefault())
        std::fprintf(stderr, "bench_exchange: the message texts could not be loaded\n");
    Budget& b = budget();
    b.make<Account>(1, Account::kBank, "Checking", "", DollarAmount(0))->insertInto(b.accounts);
    b.make<Category>(2, CategoryBase::kExpense, "Food", "", DollarAmount(0))
        ->insertInto(b.categories);
    for (int i = 0; i < kLargeBudget; ++i) {
        Transaction* t = b.make<Transaction>();
        Date date(1, 1, 1991);
        date.add_day(i / 3);
        t->date = date;
        t->kind = TransactionBase::kExpense;
        t->amount = DollarAmount(100 + i % 5000);
        t->accountId = 1;
        t->categoryId = 2;
        t->setDescription(("Purchase " + std::to_string(i)).c_str());
        t->insertInto(b.transactions);
    }
}

// The dates of the imported lines run over the same years as the budget's.
std::string dateText(int i, bool qif) {
    Date date(1, 1, 1991);
    date.add_day(i / 3);
    char text[32];
    std::snprintf(text, sizeof text, qif ? "%d/%d'%d" : "%d/%d/%d", date.month, date.day,
                  date.year);
    return text;
}

std::string qifFile(int n) {
    std::string text = "!Type:Bank\r\n";
    for (int i = 0; i < n; ++i)
        text += "D" + dateText(i, true) + "\r\nT-" + std::to_string(1 + i % 900) + ".25\r\nN" +
                std::to_string(1 + i % 30000) + "\r\nPShop " + std::to_string(i) + "\r\nL" +
                (i % 2 ? "Food" : "Fun") + "\r\nMmemo\r\n^\r\n";
    return text;
}

std::string textFile(int n) {
    std::string text = "Date,Description,To,Type,Account,Category,Amount\r\n";
    for (int i = 0; i < n; ++i)
        text += dateText(i, false) + ",Shop " + std::to_string(i) + ",Shop,Expense,Checking," +
                (i % 2 ? "Food" : "Fun") + "," + std::to_string(1 + i % 900) + ".25\r\n";
    return text;
}

// The error of a run that did not import everything; the text outlives the run.
const char* shortOf(const ImportTally& tally, int n) {
    static std::string text;
    text = "imported " + std::to_string(tally.added) + " of " + std::to_string(n) + ", " +
           std::to_string(tally.notImported) + " dropped";
    return text.c_str();
}

void BM_ImportQif(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = qifFile(n);
    ImportAnswers answers;
    answers.unknownName = winsys::IDYES;
    dialogs().editRecord = [](winsys::HWND, const char*, BudgetRecord&) { return 1; };
    for (auto _ : state) {
        state.PauseTiming();
        largeBudget();
        dialogs().editRecord = [](winsys::HWND, const char*, BudgetRecord&) { return 1; };
        state.ResumeTiming();
        const ImportTally tally = importQif(file.data(), file.size(), 1, nullptr, answers);
        if (tally.added != n)
            std::fprintf(stderr, "bench_exchange: %s\n", shortOf(tally, n));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportQif)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ImportDelimitedText(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = textFile(n);
    ImportAnswers answers;
    answers.unknownName = winsys::IDYES;
    for (auto _ : state) {
        state.PauseTiming();
        largeBudget();
        dialogs().editRecord = [](winsys::HWND, const char*, BudgetRecord&) { return 1; };
        state.ResumeTiming();
        const ImportTally tally =
            importDelimitedText(file.data(), file.size(), 0, nullptr, answers);
        if (tally.added != n)
            std::fprintf(stderr, "bench_exchange: %s\n", shortOf(tally, n));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportDelimitedText)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
