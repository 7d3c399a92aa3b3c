#include "main/reports/report_dialog.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classlib/framework/controls.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_instances.h"
#include "main/dialogs/record_list_control.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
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
constexpr int kNewTitle = 3;
} // namespace ids

constexpr int kReportHelp = 10;
constexpr int kTitleHelp = 55;
constexpr int kSelectAccount = 18;  // "Select Account"
constexpr int kSelectCategory = 19; // "Select Category"
constexpr int kSelectPrinter = 32;  // "Select Printer"
constexpr int kInvalidStart = 33;   // "Invalid Start Date"
constexpr int kInvalidEnd = 34;     // "Invalid End Date"
constexpr int kTitleLimit = 79;
constexpr int kDateChars = 9;
constexpr int kDevicesBuffer = 255;

constexpr int kButtons[] = {IDOK, IDCANCEL, ids::kMemorize, kHelpButton};
constexpr int kTitleButtons[] = {IDOK, IDCANCEL, kHelpButton};

struct ReportDialogState {
    ReportDialogRequest request;
    std::unique_ptr<WinDialog> dialog;
    std::unique_ptr<RecordListControl> records;
    std::unique_ptr<ODButtonCtl> spins[4];
    std::int16_t selection = 0;
};

DialogStates<ReportDialogState>& states() {
    static DialogStates<ReportDialogState> open;
    return open;
}

struct TitleState {
    char* buffer = nullptr;
};

DialogStates<TitleState>& titleStates() {
    static DialogStates<TitleState> open;
    return open;
}

DialogTraits traits() {
    return DialogTraits{kReportHelp, kButtons, help_contexts::kTransactionReportControls};
}

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void writeDate(HWND dialog, int id, const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date(text);
    SetDlgItemText(dialog, id, text);
}

// The date in field `id`; false (after the message and with the focus back in the field) when
// it is not a date.
bool readDate(HWND dialog, int id, Date& date) {
    const std::string text = controlText(dialog, id, kDateChars);
    Date read;
    if (!read.set_date(text.c_str())) {
        refuse(dialog, id == ids::kStartDate ? kInvalidStart : kInvalidEnd, id);
        return false;
    }
    date = read;
    return true;
}

void fillRecords(HWND dialog, ReportDialogState& state, bool byCategory) {
    state.records->clear();
    SetDlgItemText(dialog, ids::kRecordLabel,
                   messages().text(byCategory ? kSelectCategory : kSelectAccount));
    const RecordList& list = byCategory ? budget().categories : budget().accounts;
    state.records->fill(list, 0);
}

void showPrinters(HWND dialog, bool show) {
    showControl(dialog, ids::kPrinters, show);
    SetDlgItemText(dialog, ids::kPrinterLabel, show ? messages().text(kSelectPrinter) : "");
}

void fillPrinters(HWND dialog, const char* chosen) {
    char devices[kDevicesBuffer] = {};
    GetProfileString("devices", nullptr, "", devices, sizeof devices);
    std::uint16_t position = 0;
    for (int guard = 0; guard < kDevicesBuffer; ++guard) {
        char name[kPrinterNameSize] = {};
        const std::uint16_t before = position;
        GETNEXTPRT(devices, name, position);
        if (name[0] == '\0' || position == before)
            break;
        SendDlgItemMessage(dialog, ids::kPrinters, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    const LRESULT found =
        SendDlgItemMessage(dialog, ids::kPrinters, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(chosen));
    if (found >= 0)
        SendDlgItemMessage(dialog, ids::kPrinters, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

// Keeps the dates, the four switches and the printer for the next use of the dialog.
void remember(const TransactionReportParameters& settings) {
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

void initDialog(HWND dialog, const ReportDialogRequest& request) {
    ReportDialogState* state = states().add(dialog, std::make_unique<ReportDialogState>());
    state->request = request;
    state->dialog = std::make_unique<WinDialog>(dialog);
    state->records = std::make_unique<RecordListControl>(state->dialog.get(), ids::kRecords);
    const char* spinImages[4] = {"INCREMENT_BUTTON", "DECREMENT_BUTTON", "INCREMENT_BUTTON",
                                 "DECREMENT_BUTTON"};
    const int spinIds[4] = {ids::kStartUp, ids::kStartDown, ids::kEndUp, ids::kEndDown};
    for (int i = 0; i < 4; ++i)
        state->spins[i] = std::make_unique<ODButtonCtl>(state->dialog.get(), spinIds[i],
                                                        spinImages[i], shell().resources);
    SendDlgItemMessage(dialog, ids::kTitle, EM_LIMITTEXT, kTitleLimit, 0);

    ReportDialogMemory& memory = reportDialogMemory();
    if (TransactionReportParameters* s = request.settings) {
        enableControl(dialog, ids::kMemorize, false);
        SetDlgItemText(dialog, ids::kTitle, s->title);
        remember(*s);
        state->selection = s->selection;
    } else {
        SetDlgItemText(dialog, ids::kTitle, messages().text(msg::kTransactionSummaryTitle));
    }
    if (memory.endDate.empty())
        memory.endDate = today();
    if (memory.startDate.empty()) {
        memory.startDate = memory.endDate;
        memory.startDate.day = 1;
    }
    writeDate(dialog, ids::kStartDate, memory.startDate);
    writeDate(dialog, ids::kEndDate, memory.endDate);

    CheckDlgButton(dialog, ids::kDetail, memory.showDetail ? BST_CHECKED : 0);
    CheckRadioButton(dialog, ids::kCategory, ids::kAccount,
                     memory.byCategory ? ids::kCategory : ids::kAccount);
    fillRecords(dialog, *state, memory.byCategory != 0);
    if (state->selection != 0) {
        const RecordList& list = memory.byCategory ? budget().categories : budget().accounts;
        if (const BudgetRecord* record = list.findById(state->selection))
            state->records->selectText(record->listText());
    }
    CheckRadioButton(dialog, ids::kExpenses, ids::kIncome,
                     memory.showIncome ? ids::kIncome : ids::kExpenses);

    if (memory.printerName[0] == '\0')
        GETDEFAULTPRINTER(memory.printerName);
    fillPrinters(dialog, memory.printerName);
    CheckRadioButton(dialog, ids::kScreen, ids::kPrinter,
                     memory.toPrinter ? ids::kPrinter : ids::kScreen);
    showPrinters(dialog, memory.toPrinter != 0);
}

void stepDate(HWND dialog, int field, int days) {
    Date date;
    if (!readDate(dialog, field, date))
        return;
    date.add_day(days);
    writeDate(dialog, field, date);
}

// OK (1) and Memorize (104).
void accept(HWND dialog, ReportDialogState& state, bool memorize) {
    auto made = std::make_unique<TransactionReportParameters>();
    made->showDetail = checked(dialog, ids::kDetail) ? 1 : 0;
    made->showIncome = checked(dialog, ids::kIncome) ? 1 : 0;
    made->byCategory = checked(dialog, ids::kCategory) ? 1 : 0;
    made->toPrinter = checked(dialog, ids::kPrinter) ? 1 : 0;
    made->setTitle(controlText(dialog, ids::kTitle, kTitleLimit).c_str());
    const RecordList& list = made->byCategory ? budget().categories : budget().accounts;
    const BudgetRecord* chosen = state.records->selectedRecord(list);
    if (!readDate(dialog, ids::kStartDate, made->rangeStart) ||
        !readDate(dialog, ids::kEndDate, made->rangeEnd))
        return;
    if (made->toPrinter) {
        const LRESULT index = SendDlgItemMessage(dialog, ids::kPrinters, CB_GETCURSEL, 0, 0);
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

    TransactionReportParameters* given = state.request.settings;
    if (!given && !memorize) {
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
        ReportParameters* stored = copyIntoStore(*made);
        if (!stored || !stored->insertInto(budget().memorizedReports)) {
            showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
            return;
        }
        budget().modified = true;
        return;
    }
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

bool command(HWND dialog, ReportDialogState& state, int id) {
    switch (id) {
    case ids::kStartUp:
        stepDate(dialog, ids::kStartDate, 1);
        return true;
    case ids::kStartDown:
        stepDate(dialog, ids::kStartDate, -1);
        return true;
    case ids::kEndUp:
        stepDate(dialog, ids::kEndDate, 1);
        return true;
    case ids::kEndDown:
        stepDate(dialog, ids::kEndDate, -1);
        return true;
    case ids::kScreen:
        showPrinters(dialog, false);
        return true;
    case ids::kPrinter:
        showPrinters(dialog, true);
        return true;
    case ids::kCategory:
        fillRecords(dialog, state, true);
        return true;
    case ids::kAccount:
        fillRecords(dialog, state, false);
        return true;
    case kHelpButton:
        showDialogHelp(dialog, kReportHelp);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case IDOK:
        accept(dialog, state, false);
        return true;
    case ids::kMemorize:
        accept(dialog, state, true);
        return true;
    default:
        return false;
    }
}

} // namespace

ReportDialogMemory& reportDialogMemory() {
    static ReportDialogMemory memory;
    return memory;
}

void resetReportDialogMemory() {
    reportDialogMemory() = ReportDialogMemory();
}

int openReportDialog(TransactionReportParameters* settings, int flag) {
    ReportDialogRequest request{settings, flag};
    return DialogBoxParam(shell().resources, "VARNOLT_REPORT", frame().window, REPORTPROC,
                          reinterpret_cast<LPARAM>(&request));
}

BOOL REPORTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* request = reinterpret_cast<const ReportDialogRequest*>(lParam);
        initDialog(dialog, request ? *request : ReportDialogRequest{});
        return TRUE;
    }
    ReportDialogState* state = states().find(dialog);
    if (!state)
        return FALSE;
    if (message == WM_DESTROY) {
        states().drop(dialog);
        return FALSE;
    }
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (const auto& spin : state->spins) {
            if (spin && spin->Draw(item))
                return TRUE;
        }
    }
    if (handleCommonMessage(dialog, message, wParam, lParam, traits()))
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    return command(dialog, *state, LOWORD(wParam)) ? TRUE : FALSE;
}

BOOL NEWREPORTTITLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    static const DialogTraits titleTraits{kTitleHelp, kTitleButtons, {}};
    switch (message) {
    case WM_DESTROY:
        titleStates().drop(dialog);
        return FALSE;
    case WM_INITDIALOG: {
        // The buffer the caption is written back into, for OK.
        auto state = std::make_unique<TitleState>();
        state->buffer = reinterpret_cast<char*>(lParam);
        titleStates().add(dialog, std::move(state));
        SendDlgItemMessage(dialog, ids::kNewTitle, EM_LIMITTEXT, ReportParameters::kTitleSize, 0);
        SetDlgItemText(dialog, ids::kNewTitle, reinterpret_cast<const char*>(lParam));
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            const TitleState* state = titleStates().find(dialog);
            if (char* buffer = state ? state->buffer : nullptr) {
                const std::string text =
                    controlText(dialog, ids::kNewTitle, ReportParameters::kTitleSize - 1);
                std::snprintf(buffer, ReportParameters::kTitleSize, "%s", text.c_str());
            }
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case kHelpButton:
            showDialogHelp(dialog, kTitleHelp);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return handleCommonMessage(dialog, message, wParam, lParam, titleTraits) ? TRUE : FALSE;
    }
}

HWND newestReportDialog() {
    return states().newest();
}
