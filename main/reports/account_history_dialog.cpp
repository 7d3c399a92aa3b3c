/*
 * Connects the account history report to the program: the settings dialog, the report's generation
 * and the menu command. openAccountHistoryDialog passes a request through ACCTHISTPROC to an
 * AccountHistoryDialog, whose open fills the fields and whose accept checks them and then
 * memorizes, updates the given settings or generates a report. The dates live in one shared
 * AccountHistoryDialogMemory that both open and accept write. installAccountHistoryReport must run
 * before the document's hooks and the menu command can reach any of this.
 */
#include "main/reports/account_history_dialog.h"

#include <array>
#include <memory>
#include <string>

#include "classlib/framework/controls.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/menu_commands.h"
#include "main/document/program_state.h"
#include "main/reports/account_history_report.h"
#include "main/reports/date_range_fields.h"
#include "main/reports/report_generate.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "resources/help/help_contexts.h"

using namespace winsys;

namespace {

// "Account &History..." in the Reports menu.

namespace ids {
constexpr int kAccounts = 3;
constexpr int kStartDate = 4;
constexpr int kEndDate = 5;
constexpr int kTitle = 6;
constexpr int kStartUp = 7;
constexpr int kStartDown = 8;
constexpr int kEndUp = 9;
constexpr int kEndDown = 10;
constexpr int kMemorize = 104;
} // namespace ids

constexpr int kHistoryHelp = 48;
constexpr int kTitleLimit = 79;
// Serves both as the typing limit of the date fields and as the length read back from them, so the
// two stay in step.
constexpr int kDateChars = 10;

constexpr int kButtons[] = {IDOK, IDCANCEL, ids::kMemorize, kHelpButton};

// Holds a copy of the request, though its settings pointer still refers to the caller's object.
// The spin buttons are made in open, so drawItem and command test for them first.
struct AccountHistoryDialog final : ProgramDialog {
    AccountHistoryDialog(HWND hwnd, const AccountHistoryDialogRequest& given)
        : ProgramDialog(hwnd), request(given), accounts(&dialog, ids::kAccounts) {}
    DialogTraits traits() const override {
        return DialogTraits{kHistoryHelp, kButtons, help_contexts::kAccountHistoryControls};
    }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    bool drawItem(const DRAWITEMSTRUCT& item) override { return spins && spins->draw(item); }
    void accept(bool memorize);

    AccountHistoryDialogRequest request;
    RecordListControl accounts;
    std::unique_ptr<RangeSpinButtons> spins;
};

// Picks the refusal message by field. The result is false when the text is no date, and the date
// then keeps its old value.
bool readDate(HWND dialog, int id, Date& date) {
    return readDateField(dialog, id, kDateChars,
                         id == ids::kStartDate ? msg::kInvalidStartDate : msg::kInvalidEndDate,
                         date);
}

bool AccountHistoryDialog::open() {
    const HWND hdlg = hwnd();
    spins = std::make_unique<RangeSpinButtons>(
        dialog, std::array<int, 4>{ids::kStartUp, ids::kStartDown, ids::kEndUp, ids::kEndDown},
        std::array<int, 2>{ids::kStartDate, ids::kEndDate}, RangeUnit::day, kDateChars);
    SendDlgItemMessage(hdlg, ids::kTitle, EM_LIMITTEXT, kTitleLimit, 0);
    SendDlgItemMessage(hdlg, ids::kStartDate, EM_LIMITTEXT, kDateChars, 0);
    SendDlgItemMessage(hdlg, ids::kEndDate, EM_LIMITTEXT, kDateChars, 0);
    AccountHistoryDialogMemory& memory = accountHistoryDialogMemory();
    std::int16_t chosen = 0;
    // With given settings, Memorize is disabled and their dates replace the remembered ones, so a
    // later dialog for a new report starts from these dates even if this one is cancelled.
    if (AccountHistoryParameters* s = request.settings) {
        enableControl(hdlg, ids::kMemorize, false);
        SetDlgItemText(hdlg, ids::kTitle, s->title);
        memory.startDate = s->rangeStart;
        memory.endDate = s->rangeEnd;
        chosen = s->selection;
    } else {
        SetDlgItemText(hdlg, ids::kTitle, messages().text(msg::kHistoryTitle));
    }
    // The end is filled in first because a missing start is derived from it: an end of 20 August
    // gives a start of 1 August.
    if (memory.endDate.empty())
        memory.endDate = today();
    if (memory.startDate.empty()) {
        memory.startDate = memory.endDate;
        memory.startDate.day = 1;
    }
    writeDateField(hdlg, ids::kStartDate, memory.startDate);
    writeDateField(hdlg, ids::kEndDate, memory.endDate);
    accounts.fill(budget().accounts, 0);
    // Zero stands for no account chosen. An account that has since been deleted is not found, and
    // the list is then left without a selection made here.
    if (chosen != 0) {
        if (const BudgetRecord* record = budget().accounts.findById(chosen))
            accounts.selectText(record->listText());
    }
    return true;
}

// Every check that fails returns without EndDialog, so the user can correct the input and try
// again.
void AccountHistoryDialog::accept(bool memorize) {
    const HWND hdlg = hwnd();
    const std::string title = controlText(hdlg, ids::kTitle, kTitleLimit);
    AccountHistoryDialogMemory& memory = accountHistoryDialogMemory();
    // The dates are read straight into the shared memory, so a valid date stays remembered even
    // when a later check refuses.
    if (!readDate(hdlg, ids::kStartDate, memory.startDate) ||
        !readDate(hdlg, ids::kEndDate, memory.endDate))
        return;
    // Equal dates pass, which gives a history of a single day.
    if (memory.startDate.CompareDate(memory.endDate) > 0) {
        refuse(hdlg, msg::kDateRangeInvalid, ids::kStartDate);
        return;
    }
    const BudgetRecord* account = accounts.selectedRecord(budget().accounts);
    if (!account) {
        refuse(hdlg, msg::kAccountNotSelected, ids::kAccounts);
        return;
    }
    auto made = std::make_unique<AccountHistoryParameters>(title.c_str());
    made->rangeStart = memory.startDate;
    made->rangeEnd = memory.endDate;
    made->select(account->id);
    AccountHistoryParameters* given = request.settings;
    // The title is looked up among the memorized reports in two cases: when Memorize is pressed
    // for a new report, and when given settings came with flag 1. OK on a new report, or on given
    // settings with another flag, skips the lookup.
    if ((memorize || given) && (!given || request.flag == 1) &&
        budget().memorizedReports.findOther(made->title, nullptr, nullptr)) {
        showMessage(msg::kDuplicateDescription, MB_OK | MB_ICONSTOP);
        return;
    }
    // Memorizing stores a copy and leaves the dialog open, so the same input can still be used for
    // a report with OK. The budget counts as modified only once the copy is in the list.
    if (memorize && !given) {
        ReportParameters* stored = copyIntoStore(*made);
        if (!stored || !stored->insertInto(budget().memorizedReports)) {
            showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
            return;
        }
        budget().modified = true;
        return;
    }
    // Given settings are updated in place and no report is generated here; the result 1 tells the
    // caller that they were accepted. Only flag 1 marks the budget as modified.
    if (given) {
        given->setTitle(made->title);
        given->rangeStart = made->rangeStart;
        given->rangeEnd = made->rangeEnd;
        given->selection = made->selection;
        if (request.flag == 1)
            budget().modified = true;
        EndDialog(hdlg, 1);
        return;
    }
    // If generation fails, the dialog stays open and the unique_ptr deletes the new settings.
    // After a success they are released instead, so that they outlive the dialog.
    if (made->generate(nullptr) != 1)
        return;
    made.release();
    EndDialog(hdlg, 1);
}

bool AccountHistoryDialog::command(int id, WORD, HWND) {
    const HWND hdlg = hwnd();
    // The spin buttons get the id first; what they don't claim goes on to OK and Memorize.
    if (spins && spins->press(hdlg, id))
        return true;
    return acceptOrMemorize(id, ids::kMemorize, [this](bool memorize) { accept(memorize); });
}

} // namespace

AccountHistoryDialogMemory& accountHistoryDialogMemory() {
    return programPart<AccountHistoryDialogMemory>();
}

int openAccountHistoryDialog(AccountHistoryParameters* settings, int flag) {
    // DialogBoxParam returns only when the dialog is closed, so a request on the stack lasts long
    // enough.
    AccountHistoryDialogRequest request{settings, flag};
    return DialogBoxParam(shell().resources, "VARNOLT_ACCTHIST", frame().window, ACCTHISTPROC,
                          reinterpret_cast<LPARAM>(&request));
}

int generateAccountHistoryReport(AccountHistoryParameters& settings, HWND window) {
    // A memorized history can outlive its account: it builds nothing rather than a report
    // of no account.
    if (!dynamic_cast<Account*>(budget().accounts.findById(settings.selection))) {
        showMessage(msg::kAccountNotSelected, MB_OK | MB_ICONSTOP);
        return 0;
    }
    // The builder's result can be dropped because the account was checked just above, and a
    // missing account is its only reason to return false.
    return generateReportWith(
        settings, window, [&](ReportItems& items) { buildAccountHistoryReport(settings, items); });
}

BOOL ACCTHISTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     [](HWND hwnd, LPARAM parameter) -> std::unique_ptr<ProgramDialog> {
                         const auto* request =
                             reinterpret_cast<const AccountHistoryDialogRequest*>(parameter);
                         // Without a parameter the dialog gets an empty request, which means a new
                         // report.
                         return std::make_unique<AccountHistoryDialog>(
                             hwnd, request ? *request : AccountHistoryDialogRequest{});
                     });
}

HWND newestAccountHistoryDialog() {
    return openDialogs().newestWindow<AccountHistoryDialog>();
}

// Puts handlers for account histories in front of those already installed. Each new handler holds
// a copy of the one it replaces and passes other kinds of settings on to it, or returns 0 if there
// was none. Running this twice would only lengthen the chain.
void installAccountHistoryReport() {
    DocumentDialogs& hooks = dialogs();
    auto previousGenerate = hooks.generateReport;
    hooks.generateReport = [previousGenerate](ReportParameters& settings, HWND window) {
        if (auto* history = dynamic_cast<AccountHistoryParameters*>(&settings))
            return generateAccountHistoryReport(*history, window);
        return previousGenerate ? previousGenerate(settings, window) : 0;
    };
    auto previousEdit = hooks.editReportParameters;
    hooks.editReportParameters = [previousEdit](ReportParameters& settings, int flag) {
        if (auto* history = dynamic_cast<AccountHistoryParameters*>(&settings))
            return openAccountHistoryDialog(history, flag);
        return previousEdit ? previousEdit(settings, flag) : 0;
    };
    shell().commands[cmd::kAccountHistory] = [](FrameWindow&, int) {
        // No settings and flag 0: the menu command starts a new report.
        openAccountHistoryDialog(nullptr, 0);
    };
}
