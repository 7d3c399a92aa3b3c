/*
 * Runs a cheque through one print job: check the amount, ask the user, start the job, draw, end
 * the page and finish. printTransactionCheck and printTestCheck only choose the layout and the
 * contents and leave the rest to printCheckContent.
 */
#include "main/checks/check_printing.h"

#include "main/checks/check_drawing.h"
#include "main/document/account.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/shell/printing.h"
#include "main/shell/shell_state.h"

using namespace winsys;

int printCheckContent(const CheckLayout& layout, const CheckContent& content, HWND owner) {
    // Tested before the printer is touched, because the amount's words and the casts behind them
    // hold only for printable amounts.
    if (!checkAmountPrintable(content.amount)) {
        showMessage(msg::kCheckAmountTooLarge, MB_OK | MB_ICONSTOP);
        return 0;
    }
    ensurePrinter();
    PrinterState& printer = printerState();
    if (showMessage(msg::kPrintCheckOn, MB_YESNO | MB_ICONQUESTION, {printer.name}) != IDYES)
        return 0;
    // A printer that cannot be opened has been reported by the job's start.
    HDC hdc = startPrintJob(owner, printer.name, shell().resources);
    if (!hdc)
        return 0;
    drawCheck(hdc, layout, currentCheckUnit(), content, &printer.printing);
    // The flag is read again after drawing, since it may have become 0 meanwhile: the page is then
    // discarded instead of ejected.
    Escape(hdc, printer.printing ? NEWFRAME : ABORTDOC, 0, nullptr, nullptr);
    Escape(hdc, ENDDOC, 0, nullptr, nullptr);
    finishPrintJob(owner, hdc);
    return 1;
}

int printTransactionCheck(Transaction& transaction, HWND owner) {
    const Account* account = budget().findAccount(transaction.accountId);
    // An account that is not found is treated like one without a layout of its own.
    const CheckLayout layout = account && account->checkLayout
                                   ? *account->checkLayout
                                   : defaultCheckLayout(currentCheckUnit());
    return printCheckContent(
        layout, {transaction.date, transaction.payee, transaction.amount.amount}, owner);
}

int printTestCheck(const CheckLayout& layout, HWND owner) {
    return printCheckContent(layout, testCheckContent(today()), owner);
}
