#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "main/exchange/delimited_text.h"
#include "main/exchange/imported_transaction.h"

// Quicken interchange files as banks and other programs write them.

struct QifOptions {
    // The account every transaction goes to; empty when the file's account blocks name it.
    std::string chosenAccount;
};

struct QifItem {
    enum class Kind {
        // An account block: the account named by `accountName` receives what follows.
        account,
        // A transaction (or one split of one) of the current account. For a transfer,
        // values.categoryName names the other account; `incoming` tells that the money comes
        // from it into the current account.
        transaction,
        // The current account's balance becomes values.amount (with its sign).
        openingBalance,
        // A record, or one split, dropped for the field `badColumn` (a DelimitedColumn).
        invalid,
    };
    Kind kind = Kind::transaction;
    std::string accountName;
    bool incoming = false;
    int badColumn = kIgnoredColumn;
    // The record number, the values and the bytes consumed.
    ImportedTransaction values;
};

struct QifContents {
    std::vector<QifItem> items;
    // Transaction records without a date, an amount, a payee or a category, left out.
    int incomplete = 0;
    // Transfers left out because their other half, from the other account's list, was read.
    int otherHalves = 0;
    // Records of sections that hold no transactions (investments, categories, classes,
    // memorized transactions, securities, payees) and of AutoSwitch account lists.
    int skippedRecords = 0;
    std::size_t textSize = 0;
};

// Lines end with CR LF, LF or CR; the text ends at its first NUL or at `size`.
QifContents readQif(const char* text, std::size_t size, const QifOptions& options);

// A QIF date: fields separated by "/", "-", "." or "'", in the user's order unless the first
// field has four digits (year, month, day); 2-digit years by the program's year rule. The
// `order` of "!Option:MDY" / "!Option:DMY" headers: 0 the user's, 1 month first, 2 day first.
bool readQifDate(const std::string& text, int order, Date& date);
