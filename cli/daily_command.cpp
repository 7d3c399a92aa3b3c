/*
 * Runs the daily processing on a budget file: due future transactions are brought into the budget
 * or cancelled, interest is credited, and the result is saved. runDaily loads the file, sets the
 * options and then calls bringAllDue and creditAllInterest in that order. The program's own
 * bringDue asks for a dialog; bringAllDue puts a callback in its place that answers through
 * acceptAsOkWould. Messages shown on the way do not stop the run, but they turn the exit code into
 * kExitFindings.
 */
#include "cli/daily_command.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/future.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "platform/core/profile.h"

namespace {

constexpr winsys::UINT kRefusal = winsys::MB_OK | winsys::MB_ICONSTOP;

std::string amountText(DollarAmount amount) {
    char text[DollarAmount::kTextSize] = {};
    amount.AmountChar(text);
    return text;
}

std::string quoted(const char* text) {
    return "\"" + std::string(text) + "\"";
}

// A switch of WIN.INI's [Varnolt] section, on only when its value begins with "YES".
bool profileSwitch(const char* key) {
    // Room for three characters and the terminator: "YESTERDAY" is cut to "YES" and counts as on,
    // while "yes" does not.
    char value[4] = {};
    winsys::GetProfileString("Varnolt", key, "NO", value, sizeof value);
    return std::strcmp(value, "YES") == 0;
}

// Returns false so that a failed check can show its message and leave in one statement.
bool refuse(int message) {
    showMessage(message, kRefusal);
    return false;
}

// The checks and the posting of the transaction dialog's OK, on a transaction brought from a
// future one, as the dialog shows it: dated today, with the next cheque of a bank account
// offered, and nothing changed by the user.
bool acceptAsOkWould(Transaction& t) {
    Budget& b = budget();
    // A kind outside expense to transfer is treated as an expense, and is stored that way below.
    const int kind = t.kind >= TransactionBase::kExpense && t.kind <= TransactionBase::kTransfer
                         ? int{t.kind}
                         : int{TransactionBase::kExpense};
    Account* account = b.findAccount(t.accountId);
    if (!account)
        return refuse(msg::kAccountNotSelected);
    if (kind == TransactionBase::kTransfer) {
        if (!b.findAccount(t.categoryId))
            return refuse(msg::kToAccountNotSelected);
    } else {
        const auto* category = dynamic_cast<const Category*>(b.findCategory(t.categoryId));
        if (!category || category->kind != kind)
            return refuse(msg::kCategoryNotSelected);
    }
    t.kind = static_cast<std::int16_t>(kind);
    // Set before the duplicate check, which compares descriptions using this date and not the one
    // the transaction fell due.
    t.date = today();
    t.time = timeNow();
    // The amount field shows only a positive amount.
    if (t.amount.amount <= 0)
        return refuse(msg::kInvalidAmount);
    if (t.descriptionText[0] == '\0')
        return refuse(msg::kDescriptionMissing);
    if (!options().allowDups && isDuplicate(b.transactions, t.descriptionText, &t.date, nullptr))
        return refuse(msg::kDuplicateDescription);
    if (kind == TransactionBase::kExpense && t.payee[0] == '\0')
        return refuse(msg::kPayeeRequired);
    // A last cheque number of 104 offers 105. Income and accounts that are not bank accounts get
    // no cheque.
    t.checkNumber = account->kind == Account::kBank && kind != TransactionBase::kIncome
                        ? static_cast<std::int16_t>(account->lastCheckNumber + 1)
                        : TransactionBase::kNoCheck;
    if (account->kind == Account::kCash && kind == TransactionBase::kExpense &&
        !cashFundsAvailable(*account, t.amount, nullptr))
        return false;
    // Reached only when every check has passed, so a refused transaction changes no balance.
    post(t);
    b.modified = true;
    b.usePayee(t.payee);
    return true;
}

// Compares addresses and never reads through record, which may no longer be in the budget.
bool listed(const RecordList& list, const BudgetRecord* record) {
    for (const BudgetRecord* r : list)
        if (r == record)
            return true;
    return false;
}

// Brings every due future transaction, the earliest first, as the daily processing does.
void bringAllDue(const Date& day, bool cancel, std::ostream& out) {
    RecordList& list = budget().futureTransactions;
    bool accepted = false;
    // The callback holds references to locals of this function, so it is removed at the end.
    // Returning 0 stands for a cancelled dialog, both with --cancel and after a refusal.
    dialogs().editRecord = [&](winsys::HWND, const char*, BudgetRecord& record) {
        auto* transaction = dynamic_cast<Transaction*>(&record);
        accepted = !cancel && transaction && acceptAsOkWould(*transaction);
        return accepted ? 1 : 0;
    };
    // The first record is fetched anew each round, so one that is still due after being brought
    // comes up again. The loop ends at an empty list or the first record not yet due.
    while (auto* first = dynamic_cast<FutureTransaction*>(list.first())) {
        if (!isDue(*first, day))
            break;
        // Copied beforehand, because bringDue may change the record's date or remove it.
        const Date due = first->date;
        const std::string description = quoted(first->descriptionText);
        const std::string amount = amountText(first->amount);
        // Cleared each round, or a record for which the callback is not called would inherit the
        // last answer.
        accepted = false;
        if (!::bringDue(*first, list))
            break;
        // A future transaction that was to happen once has left the budget.
        const std::string next = listed(list, first) ? isoDateText(first->date) : "none";
        if (accepted)
            out << "brought " << isoDateText(today()) << ' ' << description << ' ' << amount;
        else
            out << "cancelled " << description << ' ' << amount;
        out << " due " << isoDateText(due) << " next " << next << '\n';
    }
    dialogs().editRecord = nullptr;
}

// Credits every account's interest and lists each credit.
void creditAllInterest(std::ostream& out) {
    Budget& b = budget();
    // The interest transactions are found by comparison: whatever is in the list afterwards and
    // not in this set was added by creditInterest.
    std::set<const BudgetRecord*> before;
    for (const BudgetRecord* record : b.transactions)
        before.insert(record);
    for (BudgetRecord* record : b.accounts)
        if (auto* account = dynamic_cast<Account*>(record))
            creditInterest(*account);
    for (const BudgetRecord* record : b.transactions) {
        if (before.count(record))
            continue;
        const auto& credit = static_cast<const Transaction&>(*record);
        const Account* account = b.findAccount(credit.accountId);
        out << "interest " << isoDateText(credit.date) << ' '
            << quoted(account ? account->name : "") << ' ' << amountText(credit.amount) << '\n';
    }
}

} // namespace

int runDaily(const std::string& path, const std::string& outPath, bool cancel, CliPrompts& prompts,
             std::ostream& out, std::ostream& err) {
    LoadReport report;
    if (!load(path, report, err))
        return kExitUnreadable;
    if (!loadedWhole(path, report, err))
        return kExitFindings;
    Options& o = options();
    // Set after the load, so the profile's values are the ones that count.
    o.allowDups = profileSwitch("ALLOWDUPS");
    o.warnBudget = profileSwitch("WARNBUDGET");
    prompts.reportMessagesTo(out);
    // Counted from here, so messages shown during the load do not affect the exit code.
    const int shownBefore = prompts.shown();
    const Date day = today();
    program().lastDailyProcessing = day;
    bringAllDue(day, cancel, out);
    creditAllInterest(out);
    const bool quiet = prompts.shown() == shownBefore;
    // The budget is saved even if messages were shown; only a failed save loses the day's work.
    if (!saveBudget(outPath.c_str(), nullptr)) {
        err << "varnolt-cli: " << outPath << ": not written\n";
        return kExitFindings;
    }
    return quiet ? kExitOk : kExitFindings;
}
