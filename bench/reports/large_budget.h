/*
 * Fills the program's one budget with repeatable test data, so that benchmarks in several programs
 * measure the same work. Each call resets the program, then makes the categories, the accounts and
 * last the transactions, which refer to both by id. Those ids are not looked up: they rest on the
 * counter starting at 0 after the reset and on categories being made before accounts.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "platform/core/quiet_prompts.h"

// The large budget the report and graph benchmarks work on. The message texts come from the
// built resource library unless VARNOLT_RESOURCE_DIR says otherwise.

inline constexpr int kLargeBudget = 32000;
inline constexpr int kCategories = 40;
inline constexpr int kAccounts = 6;

// A budget of `count` expenses over ten years, spread over 40 categories and 6 accounts.
inline void largeBudget(int count) {
    static const bool installed = [] {
        // Prompts and resource directory are set once per process, ahead of the first
        // loadDefault(), which needs the directory. The 0 below keeps a value from the
        // environment.
        winsys::installPrompts(winsys::makeQuietPrompts({2026, 7, 20}));
        ::setenv("VARNOLT_RESOURCE_DIR", VARNOLT_BUILT_RESOURCES, 0);
        return true;
    }();
    (void)installed;
    resetProgram();
    if (!messages().loadDefault())
        std::fprintf(stderr, "the message texts could not be loaded\n");
    Budget& b = budget();
    for (int i = 0; i < kCategories; ++i) {
        // Starting at 100 keeps the numbers at three digits, so the order by name is also the
        // order by number.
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
    // Categories took the ids 1 to 40, so the six accounts have 41 to 46. Swapping the two loops
    // above would break both ranges.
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
        // Last, because the list is kept by date and the date must be set by then.
        t->insertInto(b.transactions);
    }
}
