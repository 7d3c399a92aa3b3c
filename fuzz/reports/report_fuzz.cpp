// The report generators over any budget the loader accepts: every form of the transaction
// report (and a memorized report's own settings) and the account balance report must build,
// and print as text, whatever ids, dates and amounts the records hold.
#include <cstdint>
#include <cstdlib>

#include "main/document/budget.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/account_balance_report.h"
#include "main/reports/report_items.h"
#include "main/reports/transaction_report.h"
#include "platform/core/quiet_prompts.h"

namespace {

const bool kQuiet = [] {
    winsys::installPrompts(winsys::makeQuietPrompts({2026, 7, 20}));
    return true;
}();

void build(const TransactionReportParameters& settings) {
    ReportItems items;
    items.reserve();
    buildTransactionReport(settings, items);
    items.layOut();
    if (items.full())
        std::abort();
    reportText(items);
    clipboardText(items);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetProgram();
    loadBudget(data, size, LoadOptions{false});
    TransactionReportParameters settings("Fuzz");
    settings.rangeStart = Date(1, 1, 1900);
    settings.rangeEnd = Date(12, 31, 2100);
    for (int form = 0; form < 8; ++form) {
        settings.showDetail = form & 1;
        settings.showIncome = (form >> 1) & 1;
        settings.byCategory = (form >> 2) & 1;
        build(settings);
    }
    for (BudgetRecord* record : budget().memorizedReports)
        if (auto* memorized = dynamic_cast<TransactionReportParameters*>(record))
            build(*memorized);
    ReportItems balances;
    balances.reserve();
    buildAccountBalanceReport(balances, ItemMetrics{});
    reportText(balances);
    return 0;
}
