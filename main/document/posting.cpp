/*
 * Applies transactions to account balances and category spending, checks cash funds, credits bank
 * interest and runs the once-a-day work. dailyProcessing first brings in due transactions, then
 * calls creditInterest for each account; that builds an income transaction per elapsed period,
 * inserts it in the budget's list and hands it to post, which adjusts the balance. Changes to the
 * budget set its modified flag.
 */
#include "main/document/posting.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/future.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"

namespace {

using winsys::MB_ICONEXCLAMATION;
using winsys::MB_ICONSTOP;
using winsys::MB_OK;

// Amounts are 32-bit; a sum that leaves the range wraps as it did in 32-bit arithmetic
// instead of being undefined.
DollarAmount plus(DollarAmount a, std::int32_t b) {
    return DollarAmount(static_cast<std::int32_t>(static_cast<std::uint32_t>(a.amount) +
                                                  static_cast<std::uint32_t>(b)));
}

// Checks the category itself and then each major category containing it, so one expense can bring
// up several messages.
void warnOverBudget(const CategoryBase& category) {
    if (category.overBudget())
        showText(messages().text(msg::kOverBudget) + std::string(category.name),
                 MB_OK | MB_ICONEXCLAMATION);
    for (BudgetRecord* record : budget().categories) {
        const auto* major = dynamic_cast<const MajorCategory*>(record);
        if (major && major->contains(category) && major->overBudget())
            showText(messages().text(msg::kOverBudget) + std::string(major->name),
                     MB_OK | MB_ICONEXCLAMATION);
    }
}

} // namespace

void post(const TransactionBase& t, bool undo) {
    std::int32_t a = t.amount.amount;
    // Negated as unsigned, because negating the lowest 32-bit value as signed would be undefined.
    if (undo)
        a = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
    if (a == 0)
        return;
    Budget& b = budget();
    b.modified = true;
    if (Account* account = b.findAccount(t.accountId)) {
        // Income adds to the account, while expenses and transfers take from it. An expense of 500
        // lowers the balance by 500, and undoing it raises the balance by 500.
        if (t.kind == TransactionBase::kIncome) {
            account->balance = plus(account->balance, a);
        } else {
            account->balance = plus(account->balance,
                                    static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)));
            // Taking a cheque back never lowers the highest number used.
            if (account->kind == Account::kBank && t.checkNumber > account->lastCheckNumber)
                account->lastCheckNumber = t.checkNumber;
        }
    }
    // In a transfer categoryId holds the receiving account's id. Returning here keeps transfers
    // out of the category totals.
    if (t.kind == TransactionBase::kTransfer) {
        if (Account* receiving = b.findAccount(t.categoryId))
            receiving->balance = plus(receiving->balance, a);
        return;
    }
    // Category spending covers the current month, so an expense dated in another month changes the
    // account balance alone.
    if (t.kind != TransactionBase::kExpense || !sameMonth(t.date, today()))
        return;
    CategoryBase* category = b.findCategory(t.categoryId);
    if (!category)
        return;
    category->rollMonth();
    category->addExpense(DollarAmount(a));
    if (options().warnBudget)
        warnOverBudget(*category);
}

bool isDuplicate(const RecordList& list, const char* description, const Date* date,
                 const BudgetRecord* edited) {
    return list.findOther(description, date, edited);
}

bool cashFundsAvailable(const Account& account, DollarAmount amount,
                        const TransactionBase* edited) {
    // Held in 64 bits so that the corrections below cannot overflow.
    std::int64_t available = account.balance.amount;
    // Taking the edited transaction back first gives back what it took from this account
    // (and takes back what it brought in).
    if (edited && edited->inList()) {
        // With a balance of 100 and a stored expense of 40 being edited, 140 is available, so a
        // new amount of 130 passes.
        const std::int64_t stored = edited->amount.amount;
        if (edited->accountId == account.id)
            available += edited->kind == TransactionBase::kIncome ? -stored : stored;
        if (edited->isTransfer() && edited->categoryId == account.id)
            available -= stored;
    }
    if (amount.amount > available) {
        showMessage(msg::kInsufficientFunds, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Returns true once a period has come due, even if its credit was refused as a duplicate.
bool creditInterest(Account& account) {
    if (account.kind != Account::kBank || account.interestRate == 0)
        return false;
    // A damaged file can hold an interval that never moves the date on; such an account
    // earns nothing rather than loop.
    if (account.compoundDays <= 0)
        return false;
    Budget& b = budget();
    const Date now = today();
    // Without a real date to count from, interest starts from today instead of from year 0.
    if (!isCalendarDate(account.lastCompoundDate)) {
        account.setLastCompoundDate(now);
        b.modified = true;
        return false;
    }
    if (!isCalendarDate(account.nextCompoundDate))
        account.recomputeNextCompoundDate();
    bool credited = false;
    // Runs once per elapsed period, so several missed periods are caught up, each credit dated on
    // its own due day and earning interest in later turns. It ends only because
    // setLastCompoundDate moves nextCompoundDate on.
    while (account.nextCompoundDate.CompareDate(now) <= 0) {
        credited = true;
        // The rate counts in hundredths of a percent a year. A balance of 100000 at 500 for 30
        // days gives 5000, then 150000 / 365 = 410, the fraction being dropped.
        const std::int64_t interest = static_cast<std::int64_t>(account.balance.amount) *
                                      account.interestRate / 10000 * account.compoundDays / 365;
        const std::string text =
            formatMessage(messages().text(msg::kInterestIncome), {MessageArg(account.name)});
        const Date due = account.nextCompoundDate;
        if (!options().allowDups && isDuplicate(b.transactions, text.c_str(), &due, nullptr)) {
            char shortDate[Date::kShortTextSize] = {};
            due.get_date(shortDate);
            showMessage(msg::kInterestDuplicate, MB_OK | MB_ICONSTOP,
                        {text.c_str(), static_cast<const char*>(shortDate)});
        } else {
            Transaction* credit = b.make<Transaction>();
            if (!credit) {
                showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
                return credited;
            }
            credit->kind = TransactionBase::kIncome;
            credit->date = due;
            credit->setDescription(text.c_str());
            credit->setPayee(account.name);
            credit->amount = DollarAmount(static_cast<std::int32_t>(
                std::clamp<std::int64_t>(interest, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max())));
            credit->accountId = account.id;
            credit->categoryId = account.interestCategoryId;
            credit->checkNumber = 0;
            credit->cleared = 0;
            if (!credit->insertInto(b.transactions)) {
                // The list did not take the record, so it is destroyed here.
                destroyRecord(credit);
                showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
                return credited;
            }
            // Posted only after the insertion succeeds, so the balance never includes a credit
            // that the list lacks.
            post(*credit);
        }
        // Also reached after a refused duplicate, so that period is not tried again. The storage
        // failures return earlier and leave it due.
        account.setLastCompoundDate(due);
        b.modified = true;
    }
    return credited;
}

void dailyProcessing() {
    ProgramState& state = program();
    const Date now = today();
    if (state.lastDailyProcessing == now)
        return;
    // Set before the work, so another call on the same date returns at once, even while this one
    // is running.
    state.lastDailyProcessing = now;
    const bool brought = bringDueTransactions(now);
    bool credited = false;
    // creditInterest stands to the left of || so that it still runs for the remaining accounts
    // after one has been credited.
    for (BudgetRecord* record : state.budget.accounts)
        if (auto* account = dynamic_cast<Account*>(record))
            credited = creditInterest(*account) || credited;
    if (!brought && !credited)
        return;
    if (state.options.autoReport)
        sendFrameCommand(cmd::kAccountsReport);
    if (state.options.showToolbar && state.frame.postToolbarUpdate)
        state.frame.postToolbarUpdate();
}
