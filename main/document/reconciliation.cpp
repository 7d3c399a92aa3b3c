/*
 * Finds an account's uncleared cheques, formats one as a line of text and marks one as cleared. An
 * index counts within a list built afresh, so clearing one cheque moves the later ones down: with
 * cheques 101, 102 and 103, clearing index 0 leaves 102 at index 0.
 */
#include "main/document/reconciliation.h"

#include "main/document/account.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"

std::vector<Transaction*> outstandingCheques(const Account& account) {
    std::vector<Transaction*> cheques;
    for (BudgetRecord* record : budget().transactions) {
        auto* t = dynamic_cast<Transaction*>(record);
        // A transfer counts only for the account in its accountId, and a check number of 0 means
        // no cheque.
        if (t && (t->kind == TransactionBase::kExpense || t->kind == TransactionBase::kTransfer) &&
            t->accountId == account.id && t->cleared == 0 && t->checkNumber > 0)
            cheques.push_back(t);
    }
    return cheques;
}

std::string chequeLine(const Transaction& cheque) {
    char date[Date::kShortTextSize] = {};
    cheque.date.get_date(date);
    char amount[DollarAmount::kTextSize] = {};
    cheque.amount.AmountChar(amount);
    return formatMessage(messages().text(msg::kChequeLine),
                         {MessageArg(static_cast<long>(cheque.checkNumber)),
                          MessageArg(static_cast<const char*>(date)),
                          MessageArg(static_cast<const char*>(amount)),
                          MessageArg(static_cast<const char*>(cheque.payee))});
}

bool reconcileCheque(const Account& account, int index) {
    const std::vector<Transaction*> cheques = outstandingCheques(account);
    if (index < 0 || index >= static_cast<int>(cheques.size()))
        return false;
    // The list holds pointers to the budget's own records, so this changes the stored transaction.
    cheques[static_cast<std::size_t>(index)]->cleared = 1;
    budget().modified = true;
    return true;
}
