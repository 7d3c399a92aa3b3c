#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "classlib/values/date_time.h"
#include "classlib/values/dollar_amount.h"
#include "main/document/transaction.h"

// One transaction as a reader found it, before the budget has seen it. Accounts and
// categories are named by id (export files) or by name (text and QIF files); the caller
// resolves the names, asking the user about unknown ones.
struct ImportedTransaction {
    // The record (or line) number that messages name.
    int record = 0;
    std::int16_t kind = TransactionBase::kExpense;
    Date date;
    Time time;
    std::string description;
    std::string payee;
    DollarAmount amount;
    std::int16_t accountId = 0;
    std::int16_t categoryId = 0;
    std::string accountName;
    // A category, or for a transfer the receiving account.
    std::string categoryName;
    std::int16_t checkNumber = TransactionBase::kNoCheck;
    std::int16_t cleared = 0;
    std::string note;
    // The bytes of the input consumed once this transaction was read (for progress).
    std::size_t endOffset = 0;
};

// Names are looked up and created at most this long.
inline constexpr std::size_t kImportNameLength = 20;
inline constexpr std::size_t kImportDescriptionLength = TransactionBase::kDescriptionSize - 1;
inline constexpr std::size_t kImportPayeeLength = TransactionBase::kPayeeSize - 1;
