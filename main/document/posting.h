#pragma once

#include "classlib/values/dollar_amount.h"

class Account;
class RecordList;
class Transaction;
class TransactionBase;
class BudgetRecord;
class Date;

// Balances and month expenses are kept up to date as transactions come and go: every
// transaction in the transactions list has been posted once, and taking one out or changing
// it takes its effect back first.

// Applies `transaction` to its accounts and its category; with `undo`, takes it back.
void post(const TransactionBase& transaction, bool undo = false);

// Whether another record of `list` than `edited` has `description` (on `date` when given).
bool isDuplicate(const RecordList& list, const char* description, const Date* date,
                 const BudgetRecord* edited);

// The funds check of an expense from a cash account: whether `account` can pay `amount`
// once `edited` (when it is a posted transaction) is taken back. Shows "Insufficient Funds in
// Cash Account" and answers false when it cannot.
bool cashFundsAvailable(const Account& account, DollarAmount amount, const TransactionBase* edited);

// Credits every interest period of `account` that has come due; true when any was credited.
bool creditInterest(Account& account);

// Once per calendar day: brings the due future transactions, then credits interest.
void dailyProcessing();
