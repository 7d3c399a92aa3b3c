#include "main/reports/report_generate.h"

#include <cstring>
#include <memory>

#include "main/dialogs/dialog_base.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/account_balance_report.h"
#include "main/reports/report_window.h"
#include "main/reports/transaction_report.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"

using namespace winsys;

namespace {

// The open window whose caption is `title`, report or chart; null when there is none.
MdiChildWindow* windowCaptioned(const char* title) {
    FrameWindow* frameWindow = shell().frame;
    if (!frameWindow)
        return nullptr;
    for (MdiChildWindow* child : frameWindow->children()) {
        if (std::strcmp(child->title, title) == 0)
            return child;
    }
    return nullptr;
}

// The window to build into: `window`'s report window, or a new one (held in `made` until it is
// shown) when none is given; its items cleared and reserved. Null when there is none to build
// into.
ReportWindow* prepareWindow(ReportParameters& settings, HWND window,
                            std::unique_ptr<ReportWindow>& made, const WindowMaker& make = {}) {
    ReportWindow* target = ReportWindow::fromHandle(window);
    if (!target) {
        if (window)
            return nullptr;
        if (!shell().frame) {
            showMessage(msg::kInsufficientStorage, MB_ICONSTOP);
            return nullptr;
        }
        made = make ? make(*shell().frame)
                    : std::make_unique<ReportWindow>(shell().frame, settings.title, &settings);
        target = made.get();
    }
    target->clearItems();
    target->reserveItems();
    return target;
}

// Shows a new window at (x, y), which then owns its settings, or brings a rebuilt one up to
// date; 1, or 0 when the new window could not be made.
int showWindow(ReportWindow& target, std::unique_ptr<ReportWindow>& made, int x, int y) {
    target.items().trim();
    if (!made) {
        target.refreshView();
        return 1;
    }
    ReportWindow* shown = ReportWindow::open(std::move(made), x, y);
    if (!shown)
        return 0;
    shown->adoptSettings();
    return 1;
}

} // namespace

int generateAccountBalanceReport(AccountBalanceParameters& settings, HWND window) {
    WaitCursor wait;
    // Found by its caption, an open window is rebuilt and keeps its own settings; these are
    // then attached to nothing.
    std::unique_ptr<AccountBalanceParameters> unattached;
    if (!window) {
        if (MdiChildWindow* found = windowCaptioned(settings.title)) {
            unattached.reset(&settings);
            // A chart of that caption is left as it is.
            if (!dynamic_cast<ReportWindow*>(found))
                return 1;
            window = found->hwnd;
        }
    }
    std::unique_ptr<ReportWindow> made;
    ReportWindow* target = prepareWindow(settings, window, made);
    if (!target)
        return unattached ? 1 : 0;
    if (target->items().reserved())
        buildAccountBalanceReport(target->items(), target->itemMetrics());
    return showWindow(*target, made, TransactionReportParameters::kSystemPlaced,
                      TransactionReportParameters::kSystemPlaced);
}

int generateTransactionReport(TransactionReportParameters& settings, HWND window) {
    WaitCursor wait;
    std::unique_ptr<ReportWindow> made;
    ReportWindow* target = prepareWindow(settings, window, made);
    if (!target)
        return 0;
    if (target->items().reserved())
        buildTransactionReport(settings, target->items());
    if (settings.toPrinter && made) {
        printWindow(*made, settings.printerName, shell().resources);
        made->releaseSettings();
        return 0;
    }
    return showWindow(*target, made, settings.windowX, settings.windowY);
}

int generateReportWith(ReportParameters& settings, HWND window,
                       const std::function<void(ReportItems&)>& build, const WindowMaker& make) {
    WaitCursor wait;
    std::unique_ptr<ReportWindow> made;
    ReportWindow* target = prepareWindow(settings, window, made, make);
    if (!target)
        return 0;
    if (target->items().reserved())
        build(target->items());
    return showWindow(*target, made, TransactionReportParameters::kSystemPlaced,
                      TransactionReportParameters::kSystemPlaced);
}

int generateReportWindow(ReportParameters& settings, HWND window) {
    if (auto* balance = dynamic_cast<AccountBalanceParameters*>(&settings))
        return generateAccountBalanceReport(*balance, window);
    if (auto* transactions = dynamic_cast<TransactionReportParameters*>(&settings))
        return generateTransactionReport(*transactions, window);
    return 0;
}
