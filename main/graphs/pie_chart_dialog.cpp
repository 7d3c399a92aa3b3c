/*
 * Runs the dialog that gathers a pie chart's title, dates, kind and categories. The request
 * travels by address through the dialog procedure into a PieChartDialog, whose open fills the
 * controls, whose command answers clicks, and whose accept builds fresh PieChartParameters for
 * finishChartSettings. The kind and dates are also kept in a shared PieChartDialogMemory, from
 * which the next new chart starts. The kind is stored there as soon as it changes, while newly
 * typed dates wait until a chart has been shown.
 */
#include "main/graphs/pie_chart_dialog.h"

#include <array>
#include <memory>
#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/reports/date_range_fields.h"
#include "main/shell/shell_state.h"
#include "resources/help/help_contexts.h"

using namespace winsys;

namespace {

namespace ids {
constexpr int kAllCategories = 3;
constexpr int kLabel = 4;
constexpr int kCategories = 5;
constexpr int kStartDate = 6;
constexpr int kEndDate = 7;
// CheckRadioButton clears the whole id range from kExpense to kIncome, so no other control's id
// may fall between them.
constexpr int kExpense = 8;
constexpr int kIncome = 9;
constexpr int kTitle = 10;
constexpr int kStartUp = 11;
constexpr int kStartDown = 12;
constexpr int kEndUp = 13;
constexpr int kEndDown = 14;
constexpr int kMemorize = 104;
} // namespace ids

constexpr int kPieHelp = help_contexts::dialogTopic("VARNOLT_PIECHART_DIALOG");
// Room for a four-digit year: 12/31/2095.
constexpr int kDateChars = 10;

constexpr int kButtons[] = {kHelpButton, IDOK, IDCANCEL, ids::kMemorize};

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

struct PieChartDialog final : ProgramDialog {
    PieChartDialog(HWND hwnd, const PieChartDialogRequest& given)
        : ProgramDialog(hwnd), request(given), categories(&dialog, ids::kCategories) {}
    DialogTraits traits() const override {
        return DialogTraits{kPieHelp, kButtons, help_contexts::kPieChartControls};
    }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    bool drawItem(const DRAWITEMSTRUCT& item) override { return spins && spins->draw(item); }

    // Expense or income (kept for the run at once): the radio buttons, the label and the list's
    // categories follow; whether the list shows does not change.
    void showKind(bool expense);
    void showAllChoice();
    void accept(bool memorize);

    // A copy of the request, but its settings pointer still refers to the caller's object; null
    // means a new chart.
    PieChartDialogRequest request;
    RecordListControl categories;
    // Null until open makes it, which is why drawItem and command test it first.
    std::unique_ptr<RangeSpinButtons> spins;
};

// Stores the kind first, because command and accept read it from the memory and not from the radio
// buttons. Refilling the list loses the selected rows, so open calls this before it selects any.
void PieChartDialog::showKind(bool expense) {
    const HWND hdlg = hwnd();
    pieChartDialogMemory().showExpenses = expense ? 1 : 0;
    CheckRadioButton(hdlg, ids::kExpense, ids::kIncome, expense ? ids::kExpense : ids::kIncome);
    SetDlgItemText(
        hdlg, ids::kLabel,
        messages().text(expense ? msg::kSelectExpenseCategory : msg::kSelectIncomeCategory));
    categories.clear();
    categories.fill(budget().categories, expense ? CategoryBase::kExpense : CategoryBase::kIncome);
}

// The list is only hidden, not emptied: accept still walks its rows when All Categories is ticked,
// and a selection reappears when the tick is removed.
void PieChartDialog::showAllChoice() {
    const bool all = checked(hwnd(), ids::kAllCategories);
    showControl(hwnd(), ids::kCategories, !all);
    showControl(hwnd(), ids::kLabel, !all);
}

bool PieChartDialog::open() {
    const HWND hdlg = hwnd();
    spins = std::make_unique<RangeSpinButtons>(
        dialog, std::array<int, 4>{ids::kStartUp, ids::kStartDown, ids::kEndUp, ids::kEndDown},
        std::array<int, 2>{ids::kStartDate, ids::kEndDate}, RangeUnit::day, kDateChars);
    PieChartDialogMemory& memory = pieChartDialogMemory();
    std::string title = messages().text(msg::kPieChartTitle);
    bool all = true;
    if (PieChartParameters* s = request.settings) {
        enableControl(hdlg, ids::kMemorize, false);
        title = s->title;
        // The settings' dates go through the memory so that the code below fills the fields the
        // same way for both cases. They stay remembered even if the dialog is then cancelled.
        memory.startDate = s->rangeStart;
        memory.endDate = s->rangeEnd;
        all = s->allCategories != 0;
        showKind(s->showExpenses != 0);
        const RecordList& list = budget().categories;
        // Selects the rows whose ids the settings name. An id that is not in the list, such as
        // that of a deleted category, matches no row and is passed over.
        for (int i = 0; i < categories.count(); ++i) {
            const BudgetRecord* record = categories.recordAt(list, i);
            for (int k = 0; record && k < s->categoryCount; ++k) {
                if (s->categoryIds[k] == record->id) {
                    categories.select(i);
                    break;
                }
            }
        }
    } else {
        showKind(memory.showExpenses != 0);
    }
    // With nothing remembered, the span runs from the first of the month to today: on 17 March, 1
    // March to 17 March. A remembered end date supplies the month in place of today.
    const Date end = memory.endDate.empty() ? today() : memory.endDate;
    Date start = memory.startDate;
    if (start.empty()) {
        start = end;
        start.day = 1;
    }
    writeDateField(hdlg, ids::kStartDate, start);
    writeDateField(hdlg, ids::kEndDate, end);
    SendDlgItemMessage(hdlg, ids::kStartDate, EM_LIMITTEXT, kDateChars, 0);
    SendDlgItemMessage(hdlg, ids::kEndDate, EM_LIMITTEXT, kDateChars, 0);
    SendDlgItemMessage(hdlg, ids::kTitle, EM_LIMITTEXT, kChartTitleLimit, 0);
    CheckDlgButton(hdlg, ids::kAllCategories, all ? BST_CHECKED : 0);
    // Reads the box just set, so it has to follow CheckDlgButton.
    showAllChoice();
    SetDlgItemText(hdlg, ids::kTitle, title.c_str());
    return true;
}

// Each failed check returns before EndDialog, so the dialog stays open with the user's entries.
void PieChartDialog::accept(bool memorize) {
    const HWND hdlg = hwnd();
    Date start;
    Date end;
    // The end date is not read when the start date fails, so one attempt stops at the first bad
    // field.
    if (!readDateField(hdlg, ids::kStartDate, kDateChars, msg::kInvalidStartDate, start) ||
        !readDateField(hdlg, ids::kEndDate, kDateChars, msg::kInvalidEndDate, end))
        return;
    const std::string title = controlText(hdlg, ids::kTitle, kChartTitleLimit);
    const bool all = checked(hdlg, ids::kAllCategories);
    // Counts list rows, major categories included. A list with no rows is therefore refused even
    // under All Categories.
    const int chosen = all ? categories.count() : categories.selectedCount();
    if (chosen <= 0) {
        refuse(hdlg, msg::kSelectCategory, ids::kCategories);
        return;
    }
    PieChartDialogMemory& memory = pieChartDialogMemory();
    auto made = std::make_unique<PieChartParameters>(title.c_str());
    made->rangeStart = start;
    made->rangeEnd = end;
    made->showExpenses = memory.showExpenses;
    made->allCategories = all ? 1 : 0;
    const RecordList& list = budget().categories;
    // Stops once the last chosen row has been taken: with rows 1 and 4 selected, the loop ends
    // after row 4. `taken` also counts rows that the test below leaves out, to match how `chosen`
    // was counted.
    for (int i = 0, taken = 0; i < categories.count() && taken < chosen; ++i) {
        if (!all && !categories.isSelected(i))
            continue;
        ++taken;
        const BudgetRecord* record = categories.recordAt(list, i);
        // All Categories charts each simple category once: a major category would count its
        // members a second time.
        if (record && (record->recordType() == kCategoryRecord || !all))
            made->select(record->id);
    }
    // `made` is not used after this call, so the helper is free to take it over; the dates needed
    // later are in `start` and `end`.
    const auto outcome = finishChartSettings(
        made, request, memorize, [](PieChartParameters& to, const PieChartParameters& from) {
            to.showExpenses = from.showExpenses;
            to.allCategories = from.allCategories;
        });
    if (outcome == ChartSettingsOutcome::stay)
        return;
    // An outcome that is neither stay nor shown still closes the dialog but leaves the remembered
    // dates alone.
    if (outcome == ChartSettingsOutcome::shown) {
        memory.startDate = start;
        memory.endDate = end;
    }
    // The 1 becomes the result of openPieChartDialog.
    EndDialog(hdlg, 1);
}

bool PieChartDialog::command(int id, WORD, HWND) {
    const HWND hdlg = hwnd();
    if (spins && spins->press(hdlg, id))
        return true;
    const bool expense = pieChartDialogMemory().showExpenses != 0;
    if (acceptOrMemorize(id, ids::kMemorize, [this](bool memorize) { accept(memorize); }))
        return true;
    switch (id) {
    case ids::kExpense:
        // A click on the kind already chosen must not refill the list, as that would throw away
        // the selected categories.
        if (!expense)
            showKind(true);
        return true;
    case ids::kIncome:
        if (expense)
            showKind(false);
        return true;
    case ids::kAllCategories:
        showAllChoice();
        return true;
    default:
        return false;
    }
}

} // namespace

PieChartDialogMemory& pieChartDialogMemory() {
    return programPart<PieChartDialogMemory>();
}

// The request can live on the stack because DialogBoxParam returns only after the dialog has
// closed.
int openPieChartDialog(PieChartParameters* settings, int flag) {
    PieChartDialogRequest request{settings, flag};
    return DialogBoxParam(shell().resources, "VARNOLT_PIECHART_DIALOG", frame().window,
                          PIECHARTPROC, reinterpret_cast<LPARAM>(&request));
}

// LPARAM carries no type, so the request type named here must be the one openPieChartDialog passes
// by address.
BOOL PIECHARTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<PieChartDialog, PieChartDialogRequest>);
}

HWND newestPieChartDialog() {
    return openDialogs().newestWindow<PieChartDialog>();
}
