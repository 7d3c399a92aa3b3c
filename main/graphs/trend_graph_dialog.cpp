/*
 * Runs the modal settings dialog of the trend bar graph. openTrendGraphDialog passes a request
 * through GRAPHPROC to a TrendGraphDialog, whose open fills the controls from the given settings
 * or, without any, from the remembered ones. While the dialog is up, command sends clicks to the
 * spin buttons, to accept or to the switches that decide which controls show. accept checks the
 * input, gathers it in a new TrendGraphParameters and hands that to finishChartSettings, whose
 * outcome decides whether the dialog closes and what is remembered.
 */
#include "main/graphs/trend_graph_dialog.h"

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
constexpr int kLabel = 3;
constexpr int kCategories = 4;
// CheckRadioButton clears every button from kExpense to kIncome before it checks one, so these two
// ids must stay next to each other with no other control's id between them.
constexpr int kExpense = 5;
constexpr int kIncome = 6;
constexpr int kStartMonth = 7;
constexpr int kTotal = 8;
constexpr int kTitle = 9;
constexpr int kEndMonth = 10;
constexpr int kBudgetLine = 11;
constexpr int kStartUp = 12;
constexpr int kStartDown = 13;
constexpr int kEndUp = 14;
constexpr int kEndDown = 15;
constexpr int kMemorize = 104;
} // namespace ids

constexpr int kGraphHelp = help_contexts::dialogTopic("VARNOLT_GRAPH_DIALOG");

constexpr int kButtons[] = {kHelpButton, IDOK, IDCANCEL, ids::kMemorize};

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Reads a month field as the first day of that month. The field's id picks the refusal message; on
// a refusal the result is false and the date is left as it was.
bool readMonth(HWND dialog, int id, Date& date) {
    if (!readMonthField(dialog, id,
                        id == ids::kStartMonth ? msg::kInvalidStartDate : msg::kInvalidEndDate,
                        date))
        return false;
    date.day = 1;
    return true;
}

// The request is copied, but its settings pointer still refers to the caller's object. The spin
// buttons exist only once open has run, which is why drawItem and command test the pointer first.
struct TrendGraphDialog final : ProgramDialog {
    TrendGraphDialog(HWND hwnd, const TrendGraphDialogRequest& given)
        : ProgramDialog(hwnd), request(given), categories(&dialog, ids::kCategories) {}
    DialogTraits traits() const override {
        return DialogTraits{kGraphHelp, kButtons, help_contexts::kTrendGraphControls};
    }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    bool drawItem(const DRAWITEMSTRUCT& item) override { return spins && spins->draw(item); }

    // Expense or income: the label, the list's categories and the budget-line switch follow.
    void showKind(bool expense);
    void showTotalChoice();
    void accept(bool memorize);

    TrendGraphDialogRequest request;
    RecordListControl categories;
    std::unique_ptr<RangeSpinButtons> spins;
    bool expense = true;
};

// Refilling the list drops its selection, so callers that want one must select again afterwards.
// The expense member has to be set before showTotalChoice, which reads it to decide on the
// budget-line switch.
void TrendGraphDialog::showKind(bool expenseWanted) {
    const HWND hdlg = hwnd();
    expense = expenseWanted;
    CheckRadioButton(hdlg, ids::kExpense, ids::kIncome, expense ? ids::kExpense : ids::kIncome);
    SetDlgItemText(
        hdlg, ids::kLabel,
        messages().text(expense ? msg::kSelectExpenseCategory : msg::kSelectIncomeCategory));
    categories.clear();
    categories.fill(budget().categories, expense ? CategoryBase::kExpense : CategoryBase::kIncome);
    showTotalChoice();
}

// Works from the state of the Total check box, so that box must be set before this runs. With
// Total checked, the category list and its label are hidden.
void TrendGraphDialog::showTotalChoice() {
    const HWND hdlg = hwnd();
    const bool total = checked(hdlg, ids::kTotal);
    showControl(hdlg, ids::kCategories, !total);
    showControl(hdlg, ids::kLabel, !total);
    // Budgets are kept for expenses only, and a total has none.
    showControl(hdlg, ids::kBudgetLine, expense && !total);
}

bool TrendGraphDialog::open() {
    const HWND hdlg = hwnd();
    // RangeSpinButtons goes by position: up and down of the start field, then up and down of the
    // end field, with the fields in the same order.
    spins = std::make_unique<RangeSpinButtons>(
        dialog, std::array<int, 4>{ids::kStartUp, ids::kStartDown, ids::kEndUp, ids::kEndDown},
        std::array<int, 2>{ids::kStartMonth, ids::kEndMonth}, RangeUnit::month);
    SendDlgItemMessage(hdlg, ids::kTitle, EM_LIMITTEXT, kChartTitleLimit, 0);
    SendDlgItemMessage(hdlg, ids::kStartMonth, EM_LIMITTEXT, kMonthFieldChars, 0);
    SendDlgItemMessage(hdlg, ids::kEndMonth, EM_LIMITTEXT, kMonthFieldChars, 0);
    const TrendGraphDialogMemory& memory = trendGraphDialogMemory();
    TrendGraphParameters remembered(messages().text(msg::kTrendGraphTitle));
    remembered.rangeStart = memory.startMonth;
    remembered.rangeEnd = memory.endMonth;
    remembered.showExpenses = memory.showExpenses;
    remembered.showBudgetLine = memory.showBudgetLine;
    // Settings that were passed in are edited in place, so Memorize is offered only for a new
    // graph.
    if (request.settings)
        enableControl(hdlg, ids::kMemorize, false);
    // A copy is shown, so filling in missing dates below leaves the caller's settings alone until
    // the dialog is accepted.
    TrendGraphParameters shown(request.settings ? *request.settings : remembered);
    // The end is settled first because a missing start is worked out from it. An end of 20 August
    // goes back five months to 20 March and then to 1 March, which makes six months counting both
    // ends.
    if (shown.rangeEnd.empty())
        shown.rangeEnd = today();
    if (shown.rangeStart.empty()) {
        shown.rangeStart = shown.rangeEnd;
        shown.rangeStart.add_mon(-5);
        shown.rangeStart.day = 1;
    }
    SetDlgItemText(hdlg, ids::kTitle, shown.title);
    writeMonthField(hdlg, ids::kStartMonth, shown.rangeStart);
    writeMonthField(hdlg, ids::kEndMonth, shown.rangeEnd);
    CheckDlgButton(hdlg, ids::kTotal, shown.showTotal ? BST_CHECKED : 0);
    CheckDlgButton(hdlg, ids::kBudgetLine, shown.showBudgetLine ? BST_CHECKED : 0);
    // This must come after the Total box is set, as it leads to showTotalChoice, and before the
    // loop below, as it fills the list whose rows are selected there.
    showKind(shown.showExpenses != 0);
    const RecordList& list = budget().categories;
    // Selects each row whose record id is among the settings' categories. Ids without a row in the
    // list, such as those of deleted categories, are passed over.
    for (int i = 0; i < categories.count(); ++i) {
        const BudgetRecord* record = categories.recordAt(list, i);
        for (int k = 0; record && k < shown.categoryCount; ++k) {
            if (shown.categoryIds[k] == record->id) {
                categories.select(i);
                break;
            }
        }
    }
    return true;
}

// Checks the category choice first, then the start and the end month. The first one that fails is
// refused and the dialog stays open with nothing remembered.
void TrendGraphDialog::accept(bool memorize) {
    const HWND hdlg = hwnd();
    const bool total = checked(hdlg, ids::kTotal);
    const std::string title = controlText(hdlg, ids::kTitle, kChartTitleLimit);
    if (!total && categories.selectedCount() <= 0) {
        refuse(hdlg, msg::kSelectCategory, ids::kCategories);
        return;
    }
    Date start;
    Date end;
    if (!readMonth(hdlg, ids::kStartMonth, start) || !readMonth(hdlg, ids::kEndMonth, end))
        return;
    // readMonth gives the first of the month, so the end is moved to the last day to take in the
    // whole month: 1 April becomes 30 April.
    end.day = static_cast<std::int8_t>(end.days_in_mon());
    TrendGraphDialogMemory& memory = trendGraphDialogMemory();
    // The budget-line switch is remembered as soon as the input is valid, whatever the outcome;
    // the months and the kind wait for a graph that was shown.
    memory.showBudgetLine = checked(hdlg, ids::kBudgetLine) ? 1 : 0;
    auto made = std::make_unique<TrendGraphParameters>(title.c_str());
    made->rangeStart = start;
    made->rangeEnd = end;
    made->showExpenses = expense ? 1 : 0;
    made->showTotal = total ? 1 : 0;
    made->showBudgetLine = memory.showBudgetLine;
    // For a total no category ids are stored, even if rows are still selected in the hidden list.
    if (!total) {
        const RecordList& list = budget().categories;
        for (int i = 0; i < categories.count(); ++i) {
            if (!categories.isSelected(i))
                continue;
            if (const BudgetRecord* record = categories.recordAt(list, i))
                made->select(record->id);
        }
    }
    // The callback copies the flags particular to a trend graph from one settings object to
    // another.
    const auto outcome = finishChartSettings(
        made, request, memorize, [](TrendGraphParameters& to, const TrendGraphParameters& from) {
            to.showExpenses = from.showExpenses;
            to.showTotal = from.showTotal;
            to.showBudgetLine = from.showBudgetLine;
        });
    if (outcome == ChartSettingsOutcome::stay)
        return;
    if (outcome == ChartSettingsOutcome::shown) {
        memory.startMonth = start;
        memory.endMonth = end;
        memory.showExpenses = expense ? 1 : 0;
    }
    EndDialog(hdlg, 1);
}

bool TrendGraphDialog::command(int id, WORD, HWND) {
    const HWND hdlg = hwnd();
    if (spins && spins->press(hdlg, id))
        return true;
    if (acceptOrMemorize(id, ids::kMemorize, [this](bool memorize) { accept(memorize); }))
        return true;
    switch (id) {
    case ids::kExpense:
        // Only a real change of kind refills the list; a click on the button already chosen would
        // otherwise lose the selected categories.
        if (!expense)
            showKind(true);
        return true;
    case ids::kIncome:
        if (expense)
            showKind(false);
        return true;
    case ids::kTotal:
        showTotalChoice();
        return true;
    default:
        return false;
    }
}

} // namespace

TrendGraphDialogMemory& trendGraphDialogMemory() {
    return programPart<TrendGraphDialogMemory>();
}

int openTrendGraphDialog(TrendGraphParameters* settings, int flag) {
    // The request can live on the stack because DialogBoxParam returns only after the dialog has
    // closed.
    TrendGraphDialogRequest request{settings, flag};
    return DialogBoxParam(shell().resources, "VARNOLT_GRAPH_DIALOG", frame().window, GRAPHPROC,
                          reinterpret_cast<LPARAM>(&request));
}

BOOL GRAPHPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<TrendGraphDialog, TrendGraphDialogRequest>);
}

HWND newestTrendGraphDialog() {
    return openDialogs().newestWindow<TrendGraphDialog>();
}
