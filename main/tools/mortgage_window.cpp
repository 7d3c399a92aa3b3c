/*
 * Runs the mortgage calculator as a modeless dialog that one command opens and closes. Its buttons
 * read the fields, have them checked and the payment computed by the mortgage functions, and then
 * show the payment or also open the schedule in a report window. The handle in the shell state
 * says whether the calculator is open; the toggle, the dialog object's destructor and the menu
 * check mark have to stay in step with it.
 */
#include "main/tools/mortgage_window.h"

#include <memory>

#include "classlib/values/dollar_amount.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/menu_commands.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/report_window.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "main/tools/mortgage.h"
#include "resources/help/help_contexts.h"

using namespace winsys;

namespace {

constexpr const char* kTemplate = "VARNOLT_MORT_CALC";
constexpr const char* kClassName = "bordlg_MortCalc";
constexpr const char* kIcon = "VARNOLT_MORTCALC_ICON";
// The dialog's own extra window bytes.
constexpr int kDialogExtraBytes = 30;

constexpr int kRate = 10;
constexpr int kAmount = 11;
constexpr int kPaymentsPerYear = 12;
constexpr int kYears = 13;
constexpr int kPayment = 14;
constexpr int kCalculate = 114;
constexpr int kSchedule = 115;
// The dialog manager sends IDCANCEL for the Esc key, so that key closes the calculator just as the
// button does.
constexpr int kClose = IDCANCEL;

constexpr int kRateLength = 14;
constexpr int kFieldLength = 31;
constexpr int kPresetPaymentsPerYear = 12;
constexpr int kHelpContext = 158;
constexpr int kButtons[] = {kHelpButton, kSchedule, kClose, kCalculate};
constexpr DialogTraits kTraits{kHelpContext, kButtons, help_contexts::kMortgageCalculatorControls};

// The menu item is checked while the calculator is open; the frame checks it again whenever a
// menu opens, this keeps it right in between.
void checkMenuItem(bool open) {
    if (shell().frame)
        CheckMenuItem(shell().frame->currentMenu(), cmd::kMortgageCalculator,
                      MF_BYCOMMAND | (open ? MF_CHECKED : MF_UNCHECKED));
}

// The default stands for the years field; calculate calls this only after a field has been
// refused.
int controlOf(MortgageField field) {
    switch (field) {
    case MortgageField::rate:
        return kRate;
    case MortgageField::amount:
        return kAmount;
    case MortgageField::paymentsPerYear:
        return kPaymentsPerYear;
    default:
        return kYears;
    }
}

// Fills and trims the report before opening it, because open takes over ownership and `window` is
// empty after the move. If reserveItems fails, the schedule lines are left out.
void showSchedule(const MortgageLoan& loan, std::int32_t payment) {
    const ScheduleTexts texts = scheduleTexts(loan);
    if (!shell().frame) {
        showMessage(msg::kInsufficientStorage, MB_ICONSTOP);
        return;
    }
    WaitCursor wait;
    auto window = std::make_unique<ReportWindow>(shell().frame, texts.title.c_str(), nullptr);
    if (window->reserveItems())
        buildMortgageSchedule(loan, payment, texts, window->items());
    window->items().trim();
    ReportWindow::open(std::move(window), TransactionReportParameters::kSystemPlaced,
                       TransactionReportParameters::kSystemPlaced);
}

void closeCalculator(HWND calculator);

struct MortgageCalculator final : ProgramDialog {
    explicit MortgageCalculator(HWND hwnd) : ProgramDialog(hwnd) {}
    ~MortgageCalculator() override {
        // Clears the shared handle only if it is this window's. While CreateDialog is still
        // running the handle has not been stored yet, so an object that goes away then leaves the
        // shell state and the menu alone.
        if (shell().mortgageCalculator == hwnd()) {
            shell().mortgageCalculator = nullptr;
            checkMenuItem(false);
        }
    }
    DialogTraits traits() const override { return kTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    void calculate(bool schedule);
};

bool MortgageCalculator::open() {
    // The same 14 characters that calculate asks for and readMortgage keeps, so nothing typed here
    // is silently dropped later.
    SendDlgItemMessage(hwnd(), kRate, EM_LIMITTEXT, kRateLength, 0);
    SetDlgItemInt(hwnd(), kPaymentsPerYear, kPresetPaymentsPerYear, TRUE);
    return true;
}

// Each refusal returns before the payment field is written, so that field then keeps its earlier
// content. The schedule uses the same truncated payment that is shown, which keeps the two in
// agreement.
void MortgageCalculator::calculate(bool schedule) {
    const HWND h = hwnd();
    const MortgageTexts texts{
        controlText(h, kRate, kRateLength), controlText(h, kAmount, kFieldLength),
        controlText(h, kPaymentsPerYear, kFieldLength), controlText(h, kYears, kFieldLength)};
    MortgageLoan loan;
    const MortgageField refused = readMortgage(texts, loan);
    if (refused != MortgageField::none) {
        refuse(h, mortgageMessage(refused), controlOf(refused));
        return;
    }
    std::int32_t payment = 0;
    if (!mortgagePayment(loan, payment)) {
        refuse(h, mortgageMessage(MortgageField::rate), kRate);
        return;
    }
    char text[DollarAmount::kTextSize];
    DollarAmount(payment).AmountChar(text);
    SetDlgItemText(h, kPayment, text);
    if (schedule)
        showSchedule(loan, payment);
}

bool MortgageCalculator::command(int id, WORD, HWND) {
    switch (id) {
    case kCalculate:
    case kSchedule:
        calculate(id == kSchedule);
        return true;
    case kClose:
        // The dialog object goes with its window, so no member may be used after this call.
        closeCalculator(hwnd());
        return true;
    default:
        return false;
    }
}

// Modeless: the window goes, and with it its object. The frame takes the input back, as the
// owner of a closed window does.
void closeCalculator(HWND calculator) {
    // Has to be asked before the window is destroyed, as it can't be the active one afterwards. If
    // another window was active, the activation is left where it is.
    const bool wasActive = GetActiveWindow() == calculator;
    DestroyWindow(calculator);
    if (wasActive && frame().window)
        SetActiveWindow(frame().window);
}

void registerCalculatorClass() {
    WNDCLASS wc;
    // The class stays registered after the dialog closes, so a later opening finds it here and
    // doesn't register it twice.
    if (GetClassInfo(nullptr, kClassName, &wc))
        return;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MORTCALCWINPROC;
    wc.cbWndExtra = kDialogExtraBytes;
    wc.hIcon = LoadIcon(shell().resources, kIcon);
    wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
}

} // namespace

BOOL MORTCALCPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(hwnd, message, wParam, lParam, makePlain<MortgageCalculator>);
}

// The default dialog procedure is what passes messages on to MORTCALCPROC; with DefWindowProc here
// the dialog's own procedure would not be called.
LRESULT MORTCALCWINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return BWCCDefDlgProc(hwnd, message, wParam, lParam);
}

void toggleMortgageCalculator() {
    ShellState& s = shell();
    if (s.mortgageCalculator) {
        // The object's destructor already clears the handle and the check mark on this path, so
        // the two lines after this one repeat that without harm.
        closeCalculator(s.mortgageCalculator);
        s.mortgageCalculator = nullptr;
        checkMenuItem(false);
        return;
    }
    // Must precede CreateDialog, which fails if a template names a window class that isn't
    // registered.
    registerCalculatorClass();
    // The dialog is initialised inside this call, so MortgageCalculator::open runs before the
    // handle is stored and can't rely on it. A null result leaves the calculator closed and the
    // menu item unchecked.
    s.mortgageCalculator = CreateDialog(s.resources, kTemplate, frame().window, MORTCALCPROC);
    checkMenuItem(s.mortgageCalculator != nullptr);
}
