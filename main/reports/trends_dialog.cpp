/*
 * Lets the user choose months, categories and the over/under option for a trends report, then
 * shows the report, memorizes it or writes the choices back into existing settings. The dialog
 * fills its controls from the given settings or from the choices remembered for the run, and
 * accept() reads them all back before it decides which of the three results applies. A new report
 * goes through the program's generate hook, which comes back here to check the span and build the
 * window. Installation adds this report kind to the hooks already present, so it has to run before
 * reports are generated or edited.
 */
#include "main/reports/trends_dialog.h"

#include <array>
#include <memory>
#include <string>

#include "classlib/framework/controls.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/menu_commands.h"
#include "main/document/program_state.h"
#include "main/reports/date_range_fields.h"
#include "main/reports/report_generate.h"
#include "main/reports/report_window.h"
#include "main/reports/trends_report.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "resources/help/help_contexts.h"

using namespace winsys;

namespace {

// "T&rends..." in the Reports menu.

namespace ids {
constexpr int kStartMonth = 3;
constexpr int kEndMonth = 4;
constexpr int kCategories = 5;
constexpr int kOverUnder = 6;
constexpr int kTitle = 7;
constexpr int kStartUp = 8;
constexpr int kStartDown = 9;
constexpr int kEndUp = 10;
constexpr int kEndDown = 11;
constexpr int kMemorize = 104;
} // namespace ids

constexpr int kTrendsHelp = 12;
constexpr int kTitleLimit = 79;

constexpr int kButtons[] = {IDOK, IDCANCEL, ids::kMemorize, kHelpButton};

// The request is copied, but its settings pointer still refers to the caller's object, which
// accept() updates in place.
struct TrendsDialog final : ProgramDialog {
    TrendsDialog(HWND hwnd, const TrendsDialogRequest& given)
        : ProgramDialog(hwnd), request(given), categories(&dialog, ids::kCategories) {}
    DialogTraits traits() const override {
        return DialogTraits{kTrendsHelp, kButtons, help_contexts::kTrendsReportControls};
    }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    // The spin buttons exist only once open() has run; an item drawn before that is reported as
    // not handled.
    bool drawItem(const DRAWITEMSTRUCT& item) override { return spins && spins->draw(item); }
    void accept(bool memorize);

    TrendsDialogRequest request;
    RecordListControl categories;
    std::unique_ptr<RangeSpinButtons> spins;
};

bool readMonth(HWND dialog, int id, Date& date) {
    return readMonthField(
        dialog, id, id == ids::kStartMonth ? msg::kInvalidStartDate : msg::kInvalidEndDate, date);
}

bool isCategory(const BudgetRecord& record) {
    return dynamic_cast<const CategoryBase*>(&record) != nullptr;
}

bool TrendsDialog::open() {
    const HWND hdlg = hwnd();
    spins = std::make_unique<RangeSpinButtons>(
        dialog, std::array<int, 4>{ids::kStartUp, ids::kStartDown, ids::kEndUp, ids::kEndDown},
        std::array<int, 2>{ids::kStartMonth, ids::kEndMonth}, RangeUnit::month);
    SendDlgItemMessage(hdlg, ids::kStartMonth, EM_LIMITTEXT, kMonthFieldChars, 0);
    SendDlgItemMessage(hdlg, ids::kEndMonth, EM_LIMITTEXT, kMonthFieldChars, 0);
    SendDlgItemMessage(hdlg, ids::kTitle, EM_LIMITTEXT, kTitleLimit, 0);
    TrendsDialogMemory& memory = trendsDialogMemory();
    const RecordList& list = budget().categories;
    // Existing settings overwrite the remembered months and option, so the code below fills the
    // controls the same way for both cases. Memorize is disabled, as accept() stores a copy only
    // when no settings were given.
    if (TrendsParameters* s = request.settings) {
        enableControl(hdlg, ids::kMemorize, false);
        SetDlgItemText(hdlg, ids::kTitle, s->title);
        memory.startMonth = s->rangeStart;
        memory.endMonth = s->rangeEnd;
        memory.showOverUnder = s->showOverUnder;
        categories.fill(list, 0);
        // Saved ids are looked up among the listed rows. An id whose category is no longer listed
        // selects nothing and is therefore dropped when the dialog is accepted.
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
        SetDlgItemText(hdlg, ids::kTitle, messages().text(msg::kTrendsTitle));
        categories.fill(list, CategoryBase::kExpense);
        for (int i = 0; i < categories.count(); ++i)
            categories.select(i);
    }
    CheckDlgButton(hdlg, ids::kOverUnder, memory.showOverUnder ? BST_CHECKED : 0);
    // The end has to be settled first, since a missing start is derived from it.
    if (memory.endMonth.empty())
        memory.endMonth = today();
    if (memory.startMonth.empty()) {
        memory.startMonth = memory.endMonth;
        // Both end months count, so five months back gives six: an end in June starts the range on
        // January 1.
        memory.startMonth.add_mon(-5);
        memory.startMonth.day = 1;
    }
    writeMonthField(hdlg, ids::kStartMonth, memory.startMonth);
    writeMonthField(hdlg, ids::kEndMonth, memory.endMonth);
    return true;
}

void TrendsDialog::accept(bool memorize) {
    const HWND hdlg = hwnd();
    const std::string title = controlText(hdlg, ids::kTitle, kTitleLimit);
    if (categories.selectedCount() <= 0) {
        refuse(hdlg, msg::kSelectCategory, ids::kCategories);
        return;
    }
    Date start;
    Date end;
    // The start is read first and a failure there skips the end, so the user is told of one bad
    // field at a time.
    if (!readMonth(hdlg, ids::kStartMonth, start) || !readMonth(hdlg, ids::kEndMonth, end))
        return;
    // The report steps from this date month by month, and the 1st exists in every month.
    start.day = 1;
    // The end only bounds comparisons: its day stands past every month's last.
    end.day = 31;
    TrendsDialogMemory& memory = trendsDialogMemory();
    memory.showOverUnder = IsDlgButtonChecked(hdlg, ids::kOverUnder) == BST_CHECKED ? 1 : 0;
    // The choices are gathered in a new object, so that a refusal below leaves the given settings
    // as they were.
    auto made = std::make_unique<TrendsParameters>(title.c_str());
    made->rangeStart = start;
    made->rangeEnd = end;
    made->showOverUnder = memory.showOverUnder;
    const RecordList& list = budget().categories;
    for (int i = 0; i < categories.count(); ++i) {
        if (!categories.isSelected(i))
            continue;
        // A row without a record, or with one that is not a category, adds nothing to the
        // selection.
        if (const BudgetRecord* record = categories.recordAt(list, i);
            record && isCategory(*record))
            made->select(record->id);
    }
    TrendsParameters* given = request.settings;
    // The title is looked up when a new report is memorized and when a memorized one is edited
    // (flag 1). A plain OK and the recreation of a window (flag 0) may use a title that is already
    // taken.
    if ((memorize || given) && (!given || request.flag == 1) &&
        budget().memorizedReports.findOther(made->title, nullptr, nullptr)) {
        showMessage(msg::kDuplicateDescription, MB_OK | MB_ICONSTOP);
        return;
    }
    // The budget gets its own copy and `made` is freed on return. The dialog is not ended here, so
    // the same choices can still be shown with OK.
    if (memorize && !given) {
        ReportParameters* stored = copyIntoStore(*made);
        if (!stored || !stored->insertInto(budget().memorizedReports)) {
            showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
            return;
        }
        budget().modified = true;
        return;
    }
    if (given) {
        // The values are copied into the existing object because its owner keeps pointing at it.
        // The count and the whole id array go together, so no stale id falls within the count.
        given->setTitle(made->title);
        given->rangeStart = made->rangeStart;
        given->rangeEnd = made->rangeEnd;
        given->showOverUnder = made->showOverUnder;
        given->categoryCount = made->categoryCount;
        std::copy(std::begin(made->categoryIds), std::end(made->categoryIds),
                  std::begin(given->categoryIds));
        // Only flag 1 changes a record kept in the budget; with flag 0 the settings belong to a
        // report window and there is nothing to save.
        if (request.flag == 1)
            budget().modified = true;
        EndDialog(hdlg, 1);
        return;
    }
    // If no report was shown, the dialog stays open with its entries and `made` is freed.
    if (made->generate(nullptr) != 1)
        return;
    // The window now holds a pointer to these settings, so they must not be freed here. The months
    // are remembered only after this success, while the over/under choice was stored earlier.
    made.release();
    memory.startMonth = start;
    memory.endMonth = end;
    EndDialog(hdlg, 1);
}

bool TrendsDialog::command(int id, WORD, HWND) {
    const HWND hdlg = hwnd();
    // The spin buttons get the command first; what they do not use is tried as OK or Memorize.
    if (spins && spins->press(hdlg, id))
        return true;
    return acceptOrMemorize(id, ids::kMemorize, [this](bool memorize) { accept(memorize); });
}

} // namespace

TrendsDialogMemory& trendsDialogMemory() {
    return programPart<TrendsDialogMemory>();
}

int openTrendsDialog(TrendsParameters* settings, int flag) {
    TrendsDialogRequest request{settings, flag};
    return DialogBoxParam(shell().resources, "VARNOLT_TRENDS_DIALOG", frame().window, TRENDPROC,
                          reinterpret_cast<LPARAM>(&request));
}

int generateTrendsReport(TrendsParameters& settings, HWND window) {
    const int months = trendsMonthCount(settings);
    // The count stops at 13, which stands for any longer span. Checking before a window is touched
    // keeps an open report intact when its new range is refused.
    if (months == 0 || months > 12) {
        showMessage(msg::kDateRangeInvalid, MB_OK | MB_ICONSTOP);
        return 0;
    }
    return generateReportWith(
        settings, window, [&](ReportItems& items) { buildTrendsReport(settings, items); },
        [&](FrameWindow& frameWindow) -> std::unique_ptr<ReportWindow> {
            return std::make_unique<TrendsReportWindow>(&frameWindow, settings.title, &settings,
                                                        settings.rangeStart);
        });
}

BOOL TRENDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(
        dialog, message, wParam, lParam,
        [](HWND hwnd, LPARAM parameter) -> std::unique_ptr<ProgramDialog> {
            const auto* request = reinterpret_cast<const TrendsDialogRequest*>(parameter);
            return std::make_unique<TrendsDialog>(hwnd, request ? *request : TrendsDialogRequest{});
        });
}

HWND newestTrendsDialog() {
    return openDialogs().newestWindow<TrendsDialog>();
}

void installTrendsReport() {
    DocumentDialogs& hooks = dialogs();
    // Each report kind wraps the hook it finds and passes on settings of other types. Replacing
    // the hook without this call would disable the kinds installed earlier; with none installed
    // the result is 0, not shown.
    auto previousGenerate = hooks.generateReport;
    hooks.generateReport = [previousGenerate](ReportParameters& settings, HWND window) {
        if (auto* trends = dynamic_cast<TrendsParameters*>(&settings))
            return generateTrendsReport(*trends, window);
        return previousGenerate ? previousGenerate(settings, window) : 0;
    };
    auto previousEdit = hooks.editReportParameters;
    hooks.editReportParameters = [previousEdit](ReportParameters& settings, int flag) {
        if (auto* trends = dynamic_cast<TrendsParameters*>(&settings))
            return openTrendsDialog(trends, flag);
        return previousEdit ? previousEdit(settings, flag) : 0;
    };
    shell().commands[cmd::kTrendsReport] = [](FrameWindow&, int) { openTrendsDialog(nullptr, 0); };
}
