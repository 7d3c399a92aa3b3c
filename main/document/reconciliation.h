#pragma once

#include <string>
#include <vector>

class Account;
class Transaction;

// Ticking off the cheques of a bank account that the statement shows as cashed. Balances do
// not change: a cheque was posted when it was entered.

// The account's outstanding cheques in list order: expenses and transfers paid from it with a
// cheque number above 0, not yet cleared. Counted afresh at each call.
std::vector<Transaction*> outstandingCheques(const Account& account);

// The dialog's line for a cheque: "#number date $amount To: payee".
std::string chequeLine(const Transaction& cheque);

// Marks the (index+1)-th outstanding cheque of the account as cleared; false when there is
// none at that index.
bool reconcileCheque(const Account& account, int index);
