#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

#include "platform/core/types.h"

// The program's message texts: entry N is string N of the resource library's string table,
// loaded once at start-up. An entry the library lacks stays empty.
class MessageTable {
public:
    static constexpr int kCount = 258;

    // Loads every entry from `library`; false (and every entry empty) when there is none.
    bool load(winsys::HINSTANCE library);
    // Loads the English resource library by name.
    bool loadDefault();
    void clear();

    // The text of entry `number`; "" when it is empty or there is no such entry. Entries 5 and
    // 245, the file dialogs' filter lists, hold NULs in place of their tabs.
    const char* text(int number) const;

private:
    std::array<std::string, kCount> texts_;
};

// The numbers of the messages the document shows, with their English texts.
namespace msg {
inline constexpr int kCaption = 3;             // "Varnolt"
inline constexpr int kInsufficientStorage = 4; // "Insufficient Storage"
inline constexpr int kConfirmNoTransactions =
    7;                                    // "Attempt to save file with no transactions.  Proceed?"
inline constexpr int kUnableToOpen = 8;   // "Unable to Open File %s"
inline constexpr int kErrorWriting = 9;   // "Error Writing to File"
inline constexpr int kBackupSaved = 12;   // "Backup File %s saved"
inline constexpr int kConsolidation = 17; // "Consolidation "
inline constexpr int kDuplicateCategoryName = 30;   // "Duplicate Category Name"
inline constexpr int kTransactionDetailTitle = 36;  // "Transaction Detail Report"
inline constexpr int kTransactionSummaryTitle = 37; // "Transaction Summary Report"
inline constexpr int kTotal = 41;                   // "Total:"
inline constexpr int kAccountBalanceTitle = 45;     // "Account Balance Report"
inline constexpr int kInsufficientFunds = 58;       // "Insufficient Funds in Cash Account"
inline constexpr int kAccountNotSelected = 59;      // "Account Not Selected"
inline constexpr int kCategoryNotSelected = 60;     // "Category Not Selected"
inline constexpr int kToAccountNotSelected = 61;    // "To Account Not Selected"
inline constexpr int kInvalidAmount = 63;           // "Invalid Amount"
inline constexpr int kDescriptionMissing = 64;      // "Transaction Description Missing"
inline constexpr int kDuplicateDescription = 65;    // "Duplicate Description"
inline constexpr int kPayeeRequired = 66;           // "To Field Required for Expense Transaction"
inline constexpr int kOverBudget = 68; // "Warning - Monthly Budget Exceeded for Category "
inline constexpr int kNewCategoryNameRequired = 69; // "New Category Name Required"
inline constexpr int kCategoriesNotSelected = 70;   // "Categories not Selected"
inline constexpr int kChequeLine = 106;             // "#%i %s $%s To: %s"
inline constexpr int kSaveCaption = 187;            // "File Save Progress"
inline constexpr int kSaveMessage = 188;            // "Saving File %s"
inline constexpr int kLoadCaption = 189;            // "File Load Progress"
inline constexpr int kLoadMessage = 190;            // "Loading File %s"
inline constexpr int kUnableToLocate = 213;         // "Unable to locate file %s"
inline constexpr int kUnableToReadIcon = 214;       // "Unable to read Icon file %s"
inline constexpr int kMaximumUserIcons = 215;   // "Maximum number of User-defined Icons reached"
inline constexpr int kIconAlreadyDefined = 216; // "Icon file %s already defined"
inline constexpr int kIconColorsNotSupported =
    218; // "Number of colors in this ICON not supported by this display"
inline constexpr int kInterestIncome = 224; // "Interest Income for %s"
inline constexpr int kInterestDuplicate =
    225; // "Unable to define %s for %s - Duplicate description"
} // namespace msg

// One argument of a message text's "%" fields.
using MessageArg = std::variant<const char*, long>;

// Fills the "%" fields of `format` (as wsprintf does: %s, %i, %d, %u, %c, %x with flags, width,
// precision and "l") from `args` in order. A field whose argument is missing or of the other
// kind writes nothing, so a damaged or translated text can never read what was not passed.
std::string formatMessage(const char* format, std::initializer_list<MessageArg> args);
