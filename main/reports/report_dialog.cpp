/*
 * Lets the user set up a transaction report, and give a report window a new title.
 * openReportDialog passes a request through the dialog procedure to a ReportDialogState, whose
 * open fills the controls from a memory shared by all uses of the dialog; given settings are first
 * copied into that memory. OK and Memorize end in accept, which reads the controls into a fresh
 * settings object and then generates a report, stores a copy in the budget or writes back into the
 * given settings. The title dialog works only on its caller's buffer.
 */
#include "main/reports/report_dialog.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classlib/framework/controls.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/reports/date_range_fields.h"
#include "main/shell/shell_state.h"
#include "platform/core/profile.h"
#include "utility/printer_setup.h"

using namespace winsys;

namespace {

namespace ids {
constexpr int kDetail = 3;
constexpr int kScreen = 4;
constexpr int kPrinter = 5;
constexpr int kCategory = 6;
constexpr int kAccount = 7;
constexpr int kRecords = 8;
constexpr int kPrinters = 9;
constexpr int kRecordLabel = 10;
constexpr int kPrinterLabel = 11;
constexpr int kStartDate = 12;
constexpr int kEndDate = 13;
constexpr int kExpenses = 14;
constexpr int kIncome = 15;
constexpr int kTitle = 16;
constexpr int kStartUp = 17;
constexpr int kStartDown = 18;
constexpr int kEndUp = 19;
constexpr int kEndDown = 20;
constexpr int kMemorize = 104;
// Belongs to the title dialog's own template, so it may share the number 3 with kDetail.
constexpr int kNewTitle = 3;
} // namespace ids

constexpr int kReportHelp = help_contexts::dialogTopic("VARNOLT_REPORT");
constexpr int kTitleHelp = help_contexts::dialogTopic("VARNOLT_NEW_REPORT_TITLE");
constexpr int kTitleLimit = 79;
constexpr int kDateChars = 9;
constexpr int kDevicesBuffer = 255;

constexpr int kButtons[] = {IDOK, IDCANCEL, ids::kMemorize, kHelpButton};
constexpr int kTitleButtons[] = {IDOK, IDCANCEL, kHelpButton};

// Holds the state of one open dialog. The request is copied, but the settings it points to stay
// the caller's and must outlive the dialog.
struct ReportDialogState final : ProgramDialog {
    ReportDialogState(HWND hwnd, const ReportDialogRequest& given)
        : ProgramDialog(hwnd), request(given), records(&dialog, ids::kRecords) {}
    DialogTraits traits() const override {
        return DialogTraits{kReportHelp, kButtons, help_contexts::kTransactionReportControls};
    }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    bool drawItem(const DRAWITEMSTRUCT& item) override { return spins && spins->draw(item); }

    ReportDialogRequest request;
    RecordListControl records;
    std::unique_ptr<RangeSpinButtons> spins;
    std::int16_t selection = 0;
};

// A report window's new title, written back into the caller's buffer on OK.
struct TitleDialog final : ProgramDialog {
    TitleDialog(HWND hwnd, char& given) : ProgramDialog(hwnd), buffer(&given) {}
    DialogTraits traits() const override { return DialogTraits{kTitleHelp, kTitleButtons, {}}; }

    bool open() override {
        SendDlgItemMessage(hwnd(), ids::kNewTitle, EM_LIMITTEXT, ReportParameters::kTitleSize, 0);
        SetDlgItemText(hwnd(), ids::kNewTitle, buffer);
        return true;
    }

    bool command(int id, WORD, HWND) override {
        if (id != IDOK)
            return false;
        const std::string text =
            controlText(hwnd(), ids::kNewTitle, ReportParameters::kTitleSize - 1);
        // Cut to kTitleSize with its terminator, the size the caller's buffer must have; on any
        // other button the buffer is not written.
        std::snprintf(buffer, ReportParameters::kTitleSize, "%s", text.c_str());
        EndDialog(hwnd(), 1);
        return true;
    }

    char* buffer;
};

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The date in field `id`; false (after the message and with the focus back in the field) when
// it is not a date.
bool readDate(HWND dialog, int id, Date& date) {
    return readDateField(dialog, id, kDateChars,
                         id == ids::kStartDate ? msg::kInvalidStartDate : msg::kInvalidEndDate,
                         date);
}

void fillRecords(HWND dialog, ReportDialogState& state, bool byCategory) {
    // Accounts and categories share the one list box, so the old entries go first, and a choice
    // made among them is lost.
    state.records.clear();
    SetDlgItemText(
        dialog, ids::kRecordLabel,
        messages().text(byCategory ? msg::kSelectCategoryTitle : msg::kSelectAccountTitle));
    const RecordList& list = byCategory ? budget().categories : budget().accounts;
    state.records.fill(list, 0);
}

void showPrinters(HWND dialog, bool show) {
    showControl(dialog, ids::kPrinters, show);
    SetDlgItemText(dialog, ids::kPrinterLabel,
                   show ? messages().text(msg::kSelectPrinterTitle) : "");
}

void fillPrinters(HWND dialog, const char* chosen) {
    char devices[kDevicesBuffer] = {};
    // With a null key GetProfileString returns the names of the section's entries, one after the
    // other, each ended by a null character, with one more after the last.
    GetProfileString("devices", nullptr, "", devices, sizeof devices);
    std::uint16_t position = 0;
    for (int guard = 0; guard < kDevicesBuffer; ++guard) {
        char name[kPrinterNameSize] = {};
        const std::uint16_t before = position;
        GETNEXTPRT(devices, name, position);
        // An empty name ends the list; a position that has not moved would give the same name
        // again.
        if (name[0] == '\0' || position == before)
            break;
        SendDlgItemMessage(dialog, ids::kPrinters, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // Starting at -1 searches the whole list for the exact name. A printer that is not in the list
    // gives a negative result, and nothing is selected.
    const LRESULT found =
        SendDlgItemMessage(dialog, ids::kPrinters, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(chosen));
    if (found >= 0)
        SendDlgItemMessage(dialog, ids::kPrinters, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

// Keeps the dates, the four switches and the printer for the next use of the dialog.
void remember(const TransactionReportParameters& settings) {
    // The title, the chosen record and the window position are not kept, so a new report starts
    // with the standard title and a selection of 0.
    ReportDialogMemory& memory = reportDialogMemory();
    memory.startDate = settings.rangeStart;
    memory.endDate = settings.rangeEnd;
    memory.showDetail = settings.showDetail;
    memory.showIncome = settings.showIncome;
    memory.byCategory = settings.byCategory;
    memory.toPrinter = settings.toPrinter;
    std::memcpy(memory.printerName, settings.printerName, sizeof memory.printerName);
    memory.printerName[sizeof memory.printerName - 1] = '\0';
}

} // namespace

bool ReportDialogState::open() {
    const HWND hdlg = hwnd();
    ReportDialogState* state = this;
    state->spins = std::make_unique<RangeSpinButtons>(
        state->dialog,
        std::array<int, 4>{ids::kStartUp, ids::kStartDown, ids::kEndUp, ids::kEndDown},
        std::array<int, 2>{ids::kStartDate, ids::kEndDate}, RangeUnit::day, kDateChars);
    SendDlgItemMessage(hdlg, ids::kTitle, EM_LIMITTEXT, kTitleLimit, 0);

    ReportDialogMemory& memory = reportDialogMemory();
    if (TransactionReportParameters* s = request.settings) {
        enableControl(hdlg, ids::kMemorize, false);
        SetDlgItemText(hdlg, ids::kTitle, s->title);
        // Passing through the memory lets the code below fill the controls one way for new and
        // given settings. It also means that the given values stay as the start for the next new
        // report, even after Cancel.
        remember(*s);
        state->selection = s->selection;
    } else {
        SetDlgItemText(hdlg, ids::kTitle, messages().text(msg::kTransactionSummaryTitle));
    }
    if (memory.endDate.empty())
        memory.endDate = today();
    // The end date must be settled first, as the start is taken from it: with an end of 17 March
    // the start becomes 1 March of that year.
    if (memory.startDate.empty()) {
        memory.startDate = memory.endDate;
        memory.startDate.day = 1;
    }
    writeDateField(hdlg, ids::kStartDate, memory.startDate);
    writeDateField(hdlg, ids::kEndDate, memory.endDate);

    CheckDlgButton(hdlg, ids::kDetail, memory.showDetail ? BST_CHECKED : 0);
    // CheckRadioButton clears every button from the first id to the last, so the ids of a pair
    // must be neighbours, here 6 and 7.
    CheckRadioButton(hdlg, ids::kCategory, ids::kAccount,
                     memory.byCategory ? ids::kCategory : ids::kAccount);
    fillRecords(hdlg, *state, memory.byCategory != 0);
    if (state->selection != 0) {
        const RecordList& list = memory.byCategory ? budget().categories : budget().accounts;
        if (const BudgetRecord* record = list.findById(state->selection))
            state->records.selectText(record->listText());
    }
    CheckRadioButton(hdlg, ids::kExpenses, ids::kIncome,
                     memory.showIncome ? ids::kIncome : ids::kExpenses);

    if (memory.printerName[0] == '\0')
        GETDEFAULTPRINTER(memory.printerName);
    fillPrinters(hdlg, memory.printerName);
    CheckRadioButton(hdlg, ids::kScreen, ids::kPrinter,
                     memory.toPrinter ? ids::kPrinter : ids::kScreen);
    showPrinters(hdlg, memory.toPrinter != 0);
    return true;
}

namespace {

// OK (1) and Memorize (104).
void accept(HWND dialog, ReportDialogState& state, bool memorize) {
    // Everything is read into a new object first, so a refused date or title leaves the given
    // settings as they were.
    auto made = std::make_unique<TransactionReportParameters>();
    made->showDetail = checked(dialog, ids::kDetail) ? 1 : 0;
    made->showIncome = checked(dialog, ids::kIncome) ? 1 : 0;
    made->byCategory = checked(dialog, ids::kCategory) ? 1 : 0;
    made->toPrinter = checked(dialog, ids::kPrinter) ? 1 : 0;
    made->setTitle(controlText(dialog, ids::kTitle, kTitleLimit).c_str());
    const RecordList& list = made->byCategory ? budget().categories : budget().accounts;
    const BudgetRecord* chosen = state.records.selectedRecord(list);
    // The second date is read only when the first is good, so one press shows one message.
    // readDate has shown it already, and the dialog stays open.
    if (!readDate(dialog, ids::kStartDate, made->rangeStart) ||
        !readDate(dialog, ids::kEndDate, made->rangeEnd))
        return;
    if (made->toPrinter) {
        const LRESULT index = SendDlgItemMessage(dialog, ids::kPrinters, CB_GETCURSEL, 0, 0);
        // Without a selected printer CB_GETCURSEL gives a negative value and the name stays as the
        // constructor left it.
        if (index >= 0) {
            char name[kPrinterNameSize] = {};
            SendDlgItemMessage(dialog, ids::kPrinters, CB_GETLBTEXT, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(name));
            made->setPrinterName(name);
        }
    }
    if (chosen)
        made->select(chosen->id);

    // The values are remembered for the next use of the dialog in this run.
    remember(*made);

    // The dates and switches are remembered by now, even if the title is refused below. What
    // follows depends on the request: no settings and OK makes a report, no settings and Memorize
    // stores one, and given settings are updated.
    TransactionReportParameters* given = state.request.settings;
    if (!given && !memorize) {
        // On 1 the window owns the settings. A report sent to the printer gives 0, so they are
        // freed here and the dialog stays open for another.
        if (made->generate(nullptr) == 1) {
            made.release();
            EndDialog(dialog, 1);
        }
        return;
    }
    if ((!given || state.request.flag == 1) &&
        budget().memorizedReports.findOther(made->title, nullptr, nullptr)) {
        showMessage(msg::kDuplicateDescription, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!given) {
        // The list gets its own copy, as made is freed on return. The dialog stays open after a
        // Memorize, so the same values can still be run with OK.
        ReportParameters* stored = copyIntoStore(*made);
        if (!stored || !stored->insertInto(budget().memorizedReports)) {
            showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
            return;
        }
        budget().modified = true;
        return;
    }
    // Copied field by field because the caller holds on to this very object. The window position
    // was not set in made, so it returns to that of new settings.
    given->setTitle(made->title);
    given->rangeStart = made->rangeStart;
    given->rangeEnd = made->rangeEnd;
    given->selection = made->selection;
    given->showDetail = made->showDetail;
    given->showIncome = made->showIncome;
    given->byCategory = made->byCategory;
    given->toPrinter = made->toPrinter;
    given->windowX = made->windowX;
    given->windowY = made->windowY;
    given->setPrinterName(made->printerName);
    // An edited memorized report is part of the budget, which must then be saved.
    if (state.request.flag == 1)
        budget().modified = true;
    EndDialog(dialog, 1);
}

} // namespace

bool ReportDialogState::command(int id, WORD, HWND) {
    const HWND hdlg = hwnd();
    if (spins && spins->press(hdlg, id))
        return true;
    ReportDialogState& state = *this;
    if (acceptOrMemorize(id, ids::kMemorize, [&](bool memorize) { accept(hdlg, state, memorize); }))
        return true;
    switch (id) {
    case ids::kScreen:
        showPrinters(hdlg, false);
        return true;
    case ids::kPrinter:
        showPrinters(hdlg, true);
        return true;
    case ids::kCategory:
        fillRecords(hdlg, state, true);
        return true;
    case ids::kAccount:
        fillRecords(hdlg, state, false);
        return true;
    default:
        return false;
    }
}

ReportDialogMemory& reportDialogMemory() {
    return programPart<ReportDialogMemory>();
}

void resetReportDialogMemory() {
    reportDialogMemory() = ReportDialogMemory();
}

int openReportDialog(TransactionReportParameters* settings, int flag) {
    // DialogBoxParam returns only when the dialog has ended, so a request on the stack lives long
    // enough.
    ReportDialogRequest request{settings, flag};
    return DialogBoxParam(shell().resources, "VARNOLT_REPORT", frame().window, REPORTPROC,
                          reinterpret_cast<LPARAM>(&request));
}

BOOL REPORTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     [](HWND hwnd, LPARAM parameter) -> std::unique_ptr<ProgramDialog> {
                         const auto* request =
                             reinterpret_cast<const ReportDialogRequest*>(parameter);
                         // A null parameter gives an empty request, which is that of a new report
                         // with flag 0.
                         return std::make_unique<ReportDialogState>(
                             hwnd, request ? *request : ReportDialogRequest{});
                     });
}

BOOL NEWREPORTTITLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makeWithParameter<TitleDialog, char>);
}

HWND newestReportDialog() {
    return openDialogs().newestWindow<ReportDialogState>();
}
