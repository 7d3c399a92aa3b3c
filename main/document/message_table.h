#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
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
    // Loads the English resource library's string table by name (its pictures are not
    // copied: a program without windows has no use for them).
    bool loadDefault();
    void clear();

    // The text of entry `number`; "" when it is empty or there is no such entry. Entries 5 and
    // 245, the file dialogs' filter lists, hold NULs in place of their tabs.
    const char* text(int number) const;

private:
    void take(const std::map<winsys::UINT, std::string>& strings);

    std::array<std::string, kCount> texts_;
};

// The numbers of the messages the program shows, with their English texts: the one place a
// message number is written.
namespace msg {
inline constexpr int kSelectFileToSave = 1;    // "Select File to Save"
inline constexpr int kSelectFileToOpen = 2;    // "Select File to Open"
inline constexpr int kCaption = 3;             // "Varnolt"
inline constexpr int kInsufficientStorage = 4; // "Insufficient Storage"
inline constexpr int kFileFilters = 5;         // the file dialogs' filter list
inline constexpr int kSaveBeforeExit = 6;      // "Save File Prior to Exit?"
inline constexpr int kConfirmNoTransactions =
    7;                                  // "Attempt to save file with no transactions.  Proceed?"
inline constexpr int kUnableToOpen = 8; // "Unable to Open File %s"
inline constexpr int kErrorWriting = 9; // "Error Writing to File"
inline constexpr int kSaveBeforeClosing = 10;       // "Save File Before Closing?"
inline constexpr int kReportDocumentName = 11;      // "Varnolt Report"
inline constexpr int kBackupSaved = 12;             // "Backup File %s saved"
inline constexpr int kInvalidDate = 15;             // "Invalid Date"
inline constexpr int kInvalidMaximum = 16;          // "Invalid Maximum Amount"
inline constexpr int kConsolidation = 17;           // "Consolidation "
inline constexpr int kSelectAccountTitle = 18;      // "Select Account"
inline constexpr int kSelectCategoryTitle = 19;     // "Select Category"
inline constexpr int kSelectTransactionTitle = 20;  // "Select Transaction"
inline constexpr int kNextCheckToWrite = 21;        // "Next Check to Write %5i"
inline constexpr int kInvalidBalance = 22;          // "Invalid Current Balance"
inline constexpr int kAccountNameMissing = 23;      // "Account Name Missing"
inline constexpr int kDuplicateAccountName = 24;    // "Duplicate Account Name"
inline constexpr int kMonthlyBudgetLabel = 25;      // "Monthly &Budget:"
inline constexpr int kMonthExpensesLabel = 26;      // "Month Expenses: "
inline constexpr int kCategoryNameMissing = 27;     // "Category Name Missing"
inline constexpr int kNoSubCategories = 28;         // "Sub-Categories not selected"
inline constexpr int kTooManySubCategories = 29;    // "Too Many Sub-Categories selected"
inline constexpr int kDuplicateCategoryName = 30;   // "Duplicate Category Name"
inline constexpr int kInvalidBudget = 31;           // "Invalid Budget Value"
inline constexpr int kSelectPrinterTitle = 32;      // "Select Printer"
inline constexpr int kInvalidStartDate = 33;        // "Invalid Start Date"
inline constexpr int kInvalidEndDate = 34;          // "Invalid End Date"
inline constexpr int kUnknown = 35;                 // "Unknown"
inline constexpr int kTransactionDetailTitle = 36;  // "Transaction Detail Report"
inline constexpr int kTransactionSummaryTitle = 37; // "Transaction Summary Report"
inline constexpr int kDateRange = 38;               // "%s through %s"
inline constexpr int kCategoryLabel = 39;           // "Category: "
inline constexpr int kAccountLabel = 40;            // "Account: "
inline constexpr int kTotal = 41;                   // "Total:"
inline constexpr int kGrandTotal = 42;              // "Grand Total:"
inline constexpr int kExpense = 43;                 // "Expense"
inline constexpr int kIncome = 44;                  // "Income"
inline constexpr int kAccountBalanceTitle = 45;     // "Account Balance Report"
inline constexpr int kAccount = 46;                 // "Account"
inline constexpr int kTrendsTitle = 48;             // "Expense Trends Report"
inline constexpr int kTotalExpenses = 50;           // "Total Expenses"
inline constexpr int kTotalIncome = 51;             // "Total Income"
inline constexpr int kSelectAccountLabel = 52;      // "&Select Account:"
inline constexpr int kSelectCategoryLabel = 53;     // "Select Cate&gory:"
inline constexpr int kSelectFromAccountLabel = 54;  // "Select &From Account:"
inline constexpr int kSelectToAccountLabel = 55;    // "Se&lect To Account:"
inline constexpr int kFromLabel = 56;               // "&From:"
inline constexpr int kToLabel = 57;                 // "&To:"
inline constexpr int kInsufficientFunds = 58;       // "Insufficient Funds in Cash Account"
inline constexpr int kAccountNotSelected = 59;      // "Account Not Selected"
inline constexpr int kCategoryNotSelected = 60;     // "Category Not Selected"
inline constexpr int kToAccountNotSelected = 61;    // "To Account Not Selected"
inline constexpr int kInvalidTime = 62;             // "Invalid Time"
inline constexpr int kInvalidAmount = 63;           // "Invalid Amount"
inline constexpr int kDescriptionMissing = 64;      // "Transaction Description Missing"
inline constexpr int kDuplicateDescription = 65;    // "Duplicate Description"
inline constexpr int kPayeeRequired = 66;           // "To Field Required for Expense Transaction"
inline constexpr int kInvalidCheckNumber = 67;      // "Invalid Check Number"
inline constexpr int kOverBudget = 68; // "Warning - Monthly Budget Exceeded for Category "
inline constexpr int kNewCategoryNameRequired = 69; // "New Category Name Required"
inline constexpr int kCategoriesNotSelected = 70;   // "Categories not Selected"
inline constexpr int kExportTitle = 71;             // "Select File to Export to"
inline constexpr int kExportCompleted = 72;         // "Export Completed Successfully"
inline constexpr int kSelectFileToImport = 73;      // "Select File to Import"
inline constexpr int kDuplicateQuestion = 74;       // "Duplicate Description %s for date %s - ..."
inline constexpr int kTransactionImportComplete = 75; // "Transaction Import Complete"
inline constexpr int kNoField = 76;                   // "You must specify either Description or To"
inline constexpr int kTextRequired = 77;              // "Search Text Required"
inline constexpr int kResultsTitle = 78;              // "Search Results Report"
inline constexpr int kUnableToFind = 79;              // "Unable to find text"
inline constexpr int kSelectExpenseCategory = 80;     // "Select Expense Category:"
inline constexpr int kSelectIncomeCategory = 81;      // "Select Income Category:"
inline constexpr int kSelectCategory = 82;            // "You Must Select a Category"
inline constexpr int kMiscellaneous = 83;             // "Miscellaneous"
inline constexpr int kPieChartTitle = 84;             // "Pie Chart"
inline constexpr int kSpecifyCharacteristics = 85;    // "Specify Characteristics for %s"
inline constexpr int kColorNotSelected = 86;          // "Color not Selected"
inline constexpr int kPatternNotSelected = 87;        // "Pattern not Selected"
inline constexpr int kWidthNotSelected = 90;          // "Width not Selected"
inline constexpr int kDateRangeInvalid = 91;          // "Date Range Invalid"
inline constexpr int kTrendGraphTitle = 92;           // "Trend Graph"
inline constexpr int kHistoryTitle = 93;              // "Account History"
inline constexpr int kCheckText = 94;                 // "Check"
inline constexpr int kDateText = 95;                  // "Date"
inline constexpr int kNumberText = 96;                // "Number"
inline constexpr int kDescriptionText = 97;           // "Description"
inline constexpr int kDebitText = 98;                 // "Debit"
inline constexpr int kCreditText = 99;                // "Credit"
inline constexpr int kBalance = 100;                  // "Balance"
inline constexpr int kOpeningText = 101;              // "Opening Balance"
inline constexpr int kClosingText = 102;              // "Closing Balance"
inline constexpr int kAmountMissing = 103;            // "Amount Missing"
inline constexpr int kReconcileMenu = 104;            // "R&econcile"
inline constexpr int kCategoryStylesMenu = 105;       // "Category &Styles"
inline constexpr int kChequeLine = 106;               // "#%i %s $%s To: %s"
inline constexpr int kCommandDescriptions =
    107;                                  // a blank; the status-line text of command c is 107 + c
inline constexpr int kOverUnder = 184;    // "Over/Under"
inline constexpr int kDateNotLater = 185; // "Date must be later than today's date"
inline constexpr int kSelectFutureTitle = 186;   // "Select Future Transaction"
inline constexpr int kSaveCaption = 187;         // "File Save Progress"
inline constexpr int kSaveMessage = 188;         // "Saving File %s"
inline constexpr int kLoadCaption = 189;         // "File Load Progress"
inline constexpr int kLoadMessage = 190;         // "Loading File %s"
inline constexpr int kInvalidDropSuffix = 191;   // "Invalid File Suffix %s for Drag-and-Drop"
inline constexpr int kRefreshMenu = 192;         // "R&efresh"
inline constexpr int kTitleMenu = 193;           // "T&itle"
inline constexpr int kMemorizeMenu = 194;        // "Mem&orize"
inline constexpr int kRecallReportTitle = 195;   // "Select Memorized Report"
inline constexpr int kRecreateMenu = 196;        // "Recrea&te"
inline constexpr int kTickMarksInvalid = 197;    // "Number of Tick Marks Invalid"
inline constexpr int kTickValueInvalid = 198;    // "Invalid Tick Mark Value"
inline constexpr int kCheckAttributesFor = 199;  // "Define Check Attributes for %s"
inline constexpr int kInvalidWidth = 201;        // "Invalid Width"
inline constexpr int kInvalidHeight = 202;       // "Invalid Height"
inline constexpr int kInvalidLeftDistance = 203; // "Invalid Distance from Left Edge"
inline constexpr int kInvalidTopDistance = 204;  // "Invalid Distance from Top Edge"
inline constexpr int kCheckUnitsBelow = 205;     // "All dimension below are measured in %s"
inline constexpr int kCheckUnitsAbove = 206;     // "All above units are measured in %s"
inline constexpr int kMillimetres = 207;         // "millimeters"
inline constexpr int kHundredthInch = 208;       // "1/100 of an inch"
inline constexpr int kPrintCheckOn = 209;        // "OK to print check on %s ?"
inline constexpr int kUnableToLoadDriver = 210;  // "Unable to load driver %s"
inline constexpr int kCheckAmountTooLarge = 212; // "Check Amount too large to print"
inline constexpr int kUnableToLocate = 213;      // "Unable to locate file %s"
inline constexpr int kUnableToReadIcon = 214;    // "Unable to read Icon file %s"
inline constexpr int kMaximumUserIcons = 215;    // "Maximum number of User-defined Icons reached"
inline constexpr int kIconAlreadyDefined = 216;  // "Icon file %s already defined"
inline constexpr int kSelectIconFile = 217;      // "Select Icon FIle"
inline constexpr int kIconColorsNotSupported =
    218; // "Number of colors in this ICON not supported by this display"
inline constexpr int kSelectMemorizedTitle = 219; // "Select Memorized Transaction"
inline constexpr int kInvalidRate = 220;          // "Invalid Interest Rate"
inline constexpr int kInvalidInterval = 221;      // "Invalid Interest Compounding Interval"
inline constexpr int kNoInterval = 222;           // "You must select a Compounding Interval"
inline constexpr int kNoIncomeCategory = 223;     // "You must select an Income Category"
inline constexpr int kInterestIncome = 224;       // "Interest Income for %s"
inline constexpr int kInterestDuplicate =
    225;                                     // "Unable to define %s for %s - Duplicate description"
inline constexpr int kFirstColumnName = 226; // "description" .. "check number"
inline constexpr int kMissingHeading = 235;  // "Invalid Import Header Record - Missing ..."
inline constexpr int kFieldInvalid = 236;    // "Record #%i invalid - %s field is missing ..."
inline constexpr int kClipboardProgress = 237; // "Importing transactions from clipboard"
inline constexpr int kImportCaption = 238;     // "Transaction Import"
inline constexpr int kFileProgress = 239;      // "Importing Transactions from %s"
inline constexpr int kTransfer = 240;          // "Transfer"
inline constexpr int kTotalOf = 241;           // "Total %s"
inline constexpr int kExpenses = 242;          // "Expenses"
inline constexpr int kNoDelimiter = 243;       // "Invalid Import File %s - No standard ..."
inline constexpr int kCreateQuestion = 244;    // "Record #%i - %s %s is undefined.  Create?"
inline constexpr int kQifFileTypes = 245;      // "QIF Files (*.QIF)"
inline constexpr int kAccountMissing = 246;    // "Account Missing from QIF file - ..."
inline constexpr int kCategoryText = 251;      // "Category"
} // namespace msg

// One argument of a message text's "%" fields.
using MessageArg = std::variant<const char*, long>;

// Fills the "%" fields of `format` (as wsprintf does: %s, %i, %d, %u, %c, %x with flags, width,
// precision and "l") from `args` in order. A field whose argument is missing or of the other
// kind writes nothing, so a damaged or translated text can never read what was not passed.
std::string formatMessage(const char* format, std::initializer_list<MessageArg> args);
