#pragma once

#include <string>
#include <vector>

// A budget written as readable text, one record a line, built into the program's budget with
// the document's own records and posting. Lines (texts in double quotes, amounts with a "."
// before the cents, dates as YYYY-MM-DD, "#" starts a comment):
//
//   account bank|card|cash NAME BALANCE DESCRIPTION [check N] [interest RATE DAYS CATEGORY]
//   category expense|income NAME BUDGET ICON DESCRIPTION
//   major expense|income NAME BUDGET ICON DESCRIPTION MEMBER...
//   expense|income DATE ACCOUNT CATEGORY AMOUNT DESCRIPTION [OPTIONS]
//   transfer DATE FROM TO AMOUNT DESCRIPTION [OPTIONS]
//   memorized expense|income|transfer ACCOUNT CATEGORY AMOUNT DESCRIPTION [OPTIONS]
//   future daily|weekly|monthly|once DATE expense|income|transfer ACCOUNT CATEGORY AMOUNT
//          DESCRIPTION [OPTIONS]
//
// OPTIONS: payee TEXT, check N, note TEXT, cleared. ICON is a category icon letter (1 to 9,
// A to O). Parts of a split are consecutive lines with the same date, account and payee.

struct SourceError {
    int line = 0;
    std::string message;
};

// Adds the records of `text` to the budget (which the caller has emptied); every line that
// cannot be used is reported and skipped.
std::vector<SourceError> buildBudgetFromSource(const std::string& text);

struct SourceAddition {
    int added = 0;
    std::vector<SourceError> errors;
};

// Adds the transaction lines of `text` to the loaded budget as the transaction dialog would:
// posted, refused as a duplicate unless ALLOWDUPS, refused beyond a cash account's funds, with
// the over-budget warnings of WARNBUDGET. Every other line is reported and skipped.
SourceAddition addTransactionsFromSource(const std::string& text);
