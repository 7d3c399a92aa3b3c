#pragma once

// The menu commands, by the identifiers the menus send in WM_COMMAND. Every part of the program
// that sends, installs, enables or checks a command names it here; the help, status-line and
// toolbar tables are keyed by the same names. Header only: the shell, the dialogs, the reports
// and the tools include it without linking each other.
namespace cmd {

enum MenuCommand : int {
    kFileNew = 1,
    kFileOpen = 2,
    kFileSave = 3,
    kFileSaveAs = 4,
    kExport = 5,
    kImportExportFile = 6,
    kPrint = 7,
    kPrinterSetup = 8,
    kTransactionReport = 9,
    kAccountsReport = 10,
    kTrendsReport = 11,
    kUnused12 = 12,
    kExit = 13,
    kNewAccount = 14,
    kViewAccounts = 15,
    kNewCategory = 16,
    kViewCategories = 17,
    kNewTransaction = 18,
    kViewTransactions = 19,
    kRecallTransaction = 20,
    kConsolidate = 21,
    kAutoSave = 22,
    kAutoReport = 23,
    kWarnBudget = 24,
    kAutoBackup = 25,
    kHelpIndex = 26,
    kHelpIntroduction = 27,
    kUnused28 = 28,
    kClipboard = 29,
    kScreenFont = 30,
    kCalculator = 31,
    kSearch = 32,
    kSearchNext = 33,
    kToolbar = 34,
    kTrendsGraph = 35,
    kUnused36 = 36,
    kUnused37 = 37,
    kGraphTitleFont = 38,
    kGraphAxisFont = 39,
    kGraphLegendFont = 40,
    kGraphOptions = 41,
    kUnused42 = 42,
    kGraphLegend = 43,
    kGraphTitle = 44,
    kMergeCategories = 45,
    kPieChart = 46,
    kAllowDuplicates = 47,
    kAbout = 48,
    kUseLastTransactionDate = 49,
    kNewMajorCategory = 50,
    kCascade = 51,
    kTile = 52,
    kArrangeIcons = 53,
    kCloseAll = 54,
    kAccountHistory = 55,
    kCompress = 56,
    kShowIcons = 57,
    kNewFuture = 58,
    kViewFuture = 59,
    kRetitleWindow = 60,  // child windows' system menus
    kMemorizeWindow = 61, // child windows' system menus
    kRefreshWindow = 62,  // child windows' system menus
    kRecallReport = 63,
    kRecreateWindow = 64, // child windows' system menus
    kCalendar = 65,
    kNextMonth = 66,
    kPriorMonth = 67,
    kGoToDate = 68,
    kPrintChecks = 69,
    kAddIcons = 70,
    kDeleteIcons = 71,
    kImportClipboard = 72,
    kImportText = 73,
    kImportQuicken = 74,
    kMortgageCalculator = 75,
};

inline constexpr int kLastMenuCommand = kMortgageCalculator;

// The ranges beyond the menu commands: the n-th bank account to reconcile, the n-th series
// style of a chart, the MDI window list, the recent files.
inline constexpr int kFirstReconcile = 100;
inline constexpr int kLastReconcile = 299;
inline constexpr int kFirstCategoryStyle = 300;
inline constexpr int kFirstChildWindow = 400;
inline constexpr int kFirstRecentFile = 500;

} // namespace cmd
