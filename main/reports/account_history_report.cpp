/*
 * Builds the history of one account as text items: headings, an opening balance, a row for each
 * transaction that touches the account, and a closing balance. The account stores only its current
 * balance, so a first pass walks backwards from the newest transaction and undoes each movement
 * down to the start date. A second pass goes forwards from that point and applies the movements
 * again up to the end date. Both passes use movementOf, and both rely on the transaction list
 * being in date order.
 */
#include "main/reports/account_history_report.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/program_state.h"
#include "main/document/record_list.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/reports/report_actions.h"

namespace {

constexpr int kHeadingCentre = 36;
constexpr int kDateColumn = 1;
constexpr int kNumberColumn = 16;
constexpr int kDescriptionColumn = 18;
constexpr int kDebitColumn = 50;
constexpr int kCreditColumn = 62;
constexpr int kBalanceColumn = 72;

constexpr ItemStyle kUnderline{false, false, true, false};
constexpr ItemStyle kRightUnderline{true, false, true, false};

// What a transaction moved out of and into the account; both for a transfer from the account
// to itself, which leaves its balance as it was.
struct Movement {
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    bool isDebit = false;
    bool isCredit = false;
};

// A transfer keeps its target account in categoryId. A transfer of 500 from account 3 to account 7
// is a debit of 500 for account 3, a credit of 500 for account 7 and nothing for others.
Movement movementOf(const Transaction& t, std::int16_t account) {
    Movement m;
    const std::int64_t amount = t.amount.amount;
    switch (t.kind) {
    case Transaction::kExpense:
        m.isDebit = t.accountId == account;
        break;
    case Transaction::kIncome:
        m.isCredit = t.accountId == account;
        break;
    case Transaction::kTransfer:
        m.isDebit = t.accountId == account;
        m.isCredit = t.categoryId == account;
        break;
    default:
        break;
    }
    // The side that does not apply is zero, so callers can add and subtract both without testing
    // the flags.
    m.debit = m.isDebit ? amount : 0;
    m.credit = m.isCredit ? amount : 0;
    return m;
}

std::string dateText(const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date(text);
    return text;
}

void centred(ReportItems& items, const std::string& text, int row, ItemStyle style) {
    // Half the length is taken off the centre column: eleven characters start at 36 - 5 = 31.
    items.addText(text, kHeadingCentre - static_cast<int>(text.size()) / 2, row, style);
}

BudgetRecord* previous(const BudgetRecord& record) {
    return record.element ? recordOf(record.element->prev) : nullptr;
}

} // namespace

bool buildAccountHistoryReport(const AccountHistoryParameters& s, ReportItems& items) {
    auto* account = dynamic_cast<Account*>(budget().accounts.findById(s.selection));
    if (!account)
        return false;
    const RecordList& transactions = budget().transactions;

    // The balance is worked back from today's over the transactions from the start on only;
    // 64 bits, as a long history of a large budget passes what 32 bits hold.
    std::int64_t balance = account->balance.amount;
    BudgetRecord* before = recordOf(transactions.tail);
    // Undoing a movement adds the debit and takes off the credit: 1000 now, with 200 out and 50 in
    // since the start, opens at 1150. Transactions after the end date are undone too. The loop
    // leaves before at the last transaction earlier than the start date, or null if there is none.
    for (; before; before = previous(*before)) {
        const auto* t = dynamic_cast<const Transaction*>(before);
        if (!t)
            continue;
        if (t->date.CompareDate(s.rangeStart) < 0)
            break;
        const Movement m = movementOf(*t, account->id);
        balance += m.debit - m.credit;
    }

    centred(items, s.title, 0, kBoldUnderline);
    centred(items, account->name, 1, kPlain);
    centred(items, dateText(s.rangeStart) + " - " + dateText(s.rangeEnd), 2, kPlain);
    items.addText(messages().text(msg::kCheckText), kNumberColumn, 4, kRight);
    items.addText(messages().text(msg::kDateText), kDateColumn, 5, kUnderline);
    items.addText(messages().text(msg::kNumberText), kNumberColumn, 5, kRightUnderline);
    items.addText(messages().text(msg::kDescriptionText), kDescriptionColumn, 5, kUnderline);
    items.addText(messages().text(msg::kDebitText), kDebitColumn, 5, kRightUnderline);
    items.addText(messages().text(msg::kCreditText), kCreditColumn, 5, kRightUnderline);
    items.addText(messages().text(msg::kBalance), kBalanceColumn, 5, kRightUnderline);
    items.addText(dateText(s.rangeStart), kDateColumn, 6, kPlain);
    items.addText(messages().text(msg::kOpeningText), kDescriptionColumn, 6, kPlain);
    items.addText(amountText(balance), kBalanceColumn, 6, kRight);

    int r = 7;
    const bool bank = account->kind == Account::kBank;
    // Takes up right after the record where the backward pass stopped, so the opening balance and
    // the rows neither skip nor repeat a transaction.
    for (BudgetRecord* record = before ? transactions.next(*before) : transactions.first(); record;
         record = transactions.next(*record)) {
        auto* t = dynamic_cast<Transaction*>(record);
        if (!t)
            continue;
        // The list is in date order, so nothing after this one can belong to the range. The
        // closing balance is therefore that of the end date, not today's.
        if (t->date.CompareDate(s.rangeEnd) > 0)
            break;
        const Movement m = movementOf(*t, account->id);
        if (!m.isDebit && !m.isCredit)
            continue;
        items.addText(dateText(t->date), kDateColumn, r, kPlain, t, openRecordAction);
        // Check numbers are shown for bank accounts only, and only when positive. The number is
        // padded to five characters.
        if (bank && t->checkNumber > 0) {
            char number[16] = {};
            std::snprintf(number, sizeof number, "%5i", t->checkNumber);
            items.addText(number, kNumberColumn, r, kRight, t, openRecordAction);
        }
        items.addText(t->descriptionText, kDescriptionColumn, r, kPlain, t, openRecordAction);
        // These are two separate tests because a transfer from the account to itself fills both
        // columns.
        if (m.isDebit)
            items.addText(amountText(m.debit), kDebitColumn, r, kRight, t, openRecordAction);
        if (m.isCredit)
            items.addText(amountText(m.credit), kCreditColumn, r, kRight, t, openRecordAction);
        // The reverse of the backward pass: 1150 less 200 plus 50 comes back to 1000.
        balance += m.credit - m.debit;
        items.addText(amountText(balance), kBalanceColumn, r, kRight);
        r += 1;
    }
    // Leaves a blank row. With no transactions in the range the closing line stands in row 8 and
    // repeats the opening balance.
    r += 1;
    items.addText(dateText(s.rangeEnd), kDateColumn, r, kPlain);
    items.addText(messages().text(msg::kClosingText), kDescriptionColumn, r, kPlain);
    items.addText(amountText(balance), kBalanceColumn, r, kRight);
    return true;
}
