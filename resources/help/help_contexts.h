#pragma once

#include <span>
#include <string_view>

// Every help context number the program passes to WinHelp with "VARNOLT.HLP", in one place:
// the frame's table for F1 on a menu command, the child windows' table for their system menus,
// and each dialog's own topic with the pop-up topics of its controls. The help pages in this
// folder are written for exactly these numbers, and tests/platform/help checks that each one
// has its page.
namespace help_contexts {

struct Pair {
    int id;      // a menu command, or a dialog control
    int context; // its help topic
};

// The first match wins; commands not found show the help index.
constexpr int lookUp(std::span<const Pair> table, int id) {
    for (const Pair& pair : table)
        if (pair.id == id)
            return pair.context;
    return 0;
}

// The file name the program asks WinHelp for.
inline constexpr const char* kHelpFile = "VARNOLT.HLP";

inline constexpr int kIntroduction = 1;

// F1 on a highlighted menu command (help mode); the first match wins. Calendar (65) opens its
// own topic, 60, rather than sharing 58, the topic on recalling memorized reports. Introduction
// (27), Use Last Transaction Date (49) and the Mortgage Calculator (75) open their pages rather
// than the index. Repeats of (72, 70) and (73, 71) and a later (74, 72) could never be reached
// and are left out.
inline constexpr Pair kMenuCommands[] = {
    {1, 2},   {2, 3},   {3, 4},    {4, 5},   {5, 6},   {6, 7},   {72, 70}, {73, 71}, {74, 157},
    {7, 8},   {8, 9},   {30, 28},  {37, 28}, {9, 10},  {10, 11}, {11, 12}, {29, 27}, {13, 13},
    {14, 14}, {15, 15}, {16, 16},  {17, 17}, {18, 18}, {19, 19}, {20, 20}, {21, 21}, {32, 30},
    {33, 30}, {28, 22}, {22, 23},  {23, 24}, {24, 25}, {25, 26}, {31, 29}, {34, 32}, {35, 33},
    {44, 35}, {38, 34}, {39, 34},  {41, 36}, {40, 34}, {43, 38}, {45, 40}, {46, 41}, {47, 42},
    {50, 43}, {51, 45}, {52, 44},  {53, 46}, {54, 47}, {55, 48}, {56, 50}, {58, 52}, {59, 53},
    {57, 54}, {63, 58}, {65, 60},  {66, 61}, {67, 62}, {68, 63}, {69, 68}, {70, 66}, {71, 67},
    {27, 1},  {49, 31}, {75, 158},
};

// F1 on the items that report and graph windows add to their system menus.
inline constexpr Pair kChildSystemMenu[] = {{60, 55}, {61, 56}, {62, 57}, {64, 59}};

// A dialog's topic (its Help button, and F1 on any control not listed) and the pop-up topics
// of its controls.
struct DialogHelp {
    const char* dialog; // the template, and what it is opened for where one serves several
    int context;
    std::span<const Pair> controls;
};

inline constexpr Pair kTransactionReportControls[] = {
    {17, 113}, {18, 113}, {12, 113}, {19, 114}, {20, 114}, {13, 114}, {16, 123}, {104, 122},
    {3, 115},  {4, 118},  {5, 118},  {6, 116},  {7, 116},  {8, 119},  {1, 120},  {2, 121},
};

inline constexpr Pair kTrendsReportControls[] = {
    {8, 124}, {9, 124}, {3, 124}, {10, 125}, {11, 125}, {4, 125},
    {7, 123}, {6, 126}, {5, 127}, {1, 128},  {2, 129},  {104, 130},
};

inline constexpr Pair kAccountHistoryControls[] = {
    {7, 132}, {8, 132}, {4, 132}, {9, 133}, {10, 133},  {5, 133},
    {6, 131}, {3, 134}, {1, 135}, {2, 136}, {104, 137},
};

inline constexpr Pair kTrendGraphControls[] = {
    {12, 139}, {13, 139}, {14, 140}, {15, 140}, {104, 146}, {11, 142}, {7, 139}, {10, 140},
    {9, 138},  {8, 141},  {5, 147},  {6, 147},  {4, 143},   {1, 144},  {2, 145},
};

inline constexpr Pair kPieChartControls[] = {
    {11, 149}, {12, 149}, {13, 150}, {14, 150}, {104, 156}, {10, 148}, {8, 151},
    {9, 151},  {3, 152},  {5, 153},  {6, 149},  {7, 150},   {1, 154},  {2, 155},
};

inline constexpr Pair kMortgageCalculatorControls[] = {
    {115, 159}, {2, 160}, {10, 161}, {11, 162}, {13, 164}, {14, 163}, {12, 165}, {114, 166},
};

// The note dialog's Help button opens this page.
inline constexpr int kNoteDialog = 51;

inline constexpr DialogHelp kDialogs[] = {
    {"VARNOLT_ACCOUNT", 14, {}},
    {"VARNOLT_SELECT_OD (accounts)", 15, {}},
    {"VARNOLT_CATEGORY", 16, {}},
    {"VARNOLT_MAJOR_CATEGORY", 43, {}},
    {"VARNOLT_SELECT_OD (categories)", 17, {}},
    {"VARNOLT_CAT_MERGE", 40, {}},
    {"VARNOLT_TRANS", 18, {}},
    {"VARNOLT_TRANS_SPLIT", 49, {}},
    {"VARNOLT_NOTE", kNoteDialog, {}},
    {"VARNOLT_SELECT (transactions)", 19, {}},
    {"VARNOLT_SELECT (memorized transactions)", 20, {}},
    {"VARNOLT_FUTURE_TRANS", 52, {}},
    {"VARNOLT_SELECT (future transactions)", 53, {}},
    {"VARNOLT_CONSOL", 21, {}},
    {"VARNOLT_RECON", 22, {}},
    {"VARNOLT_SEARCH", 30, {}},
    {"VARNOLT_ICON_SELECT", 67, {}},
    {"VARNOLT_EXPORT", 6, {}},
    {"VARNOLT_QUICK_IMPORT", 157, {}},
    {"VARNOLT_REPORT", 10, kTransactionReportControls},
    {"VARNOLT_TRENDS_DIALOG", 12, kTrendsReportControls},
    {"VARNOLT_ACCTHIST", 48, kAccountHistoryControls},
    {"VARNOLT_GRAPH_DIALOG", 33, kTrendGraphControls},
    {"VARNOLT_PIECHART_DIALOG", 41, kPieChartControls},
    {"VARNOLT_REPORT_SELECT", 58, {}},
    {"VARNOLT_NEW_REPORT_TITLE", 55, {}},
    {"VARNOLT_SET_NEW_TITLE_DIALOG", 35, {}},
    {"VARNOLT_GRAPH_OPTIONS", 36, {}},
    {"VARNOLT_SET_BAR_DIALOG", 39, {}},
    {"VARNOLT_DEFINE_CHECK", 64, {}},
    {"VARNOLT_DEFINE_CHECK_AREA", 65, {}},
    {"VARNOLT_NEW_CAL_DATE", 63, {}},
    {"VARNOLT_MORT_CALC", 158, kMortgageCalculatorControls},
};

// The topic of `dialog` in kDialogs, for the dialogs' traits; a name missing from the table
// does not compile.
consteval int dialogTopic(std::string_view dialog) {
    for (const DialogHelp& entry : kDialogs)
        if (dialog == entry.dialog)
            return entry.context;
    throw "dialog missing from help_contexts::kDialogs";
}

// The topic shown for F1 on `control` in a dialog of kDialogs.
constexpr int dialogContext(const DialogHelp& dialog, int control) {
    const int popup = lookUp(dialog.controls, control);
    return popup != 0 ? popup : dialog.context;
}

} // namespace help_contexts
