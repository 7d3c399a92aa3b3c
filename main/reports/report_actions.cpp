/*
 * Runs what a click on a report line asks for. runItemAction checks the line's record against the
 * budget's lists before it calls the item's action, so the actions may use the pointer they get. A
 * line without a record skips that check, and both actions here return at once on null.
 */
#include "main/reports/report_actions.h"

#include <initializer_list>
#include <memory>

#include "main/document/budget.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"

bool recordStillListed(const BudgetRecord* record, std::int16_t id) {
    if (!record)
        return false;
    const Budget& b = budget();
    const RecordList* lists[] = {&b.accounts, &b.categories, &b.transactions};
    for (const RecordList* list : lists) {
        for (const BudgetRecord* listed : *list) {
            // Addresses are compared first and only the listed record is read, as the pointer
            // asked about may dangle. The id then catches an address that a newer record has taken
            // over.
            if (listed == record)
                return listed->id == id;
        }
    }
    return false;
}

void openRecordAction(BudgetRecord* record, std::int32_t, ReportHost& host, winsys::POINT) {
    if (!record)
        return;
    record->edit(frame().window ? frame().window : host.handle());
}

void drillDownAction(BudgetRecord* record, std::int32_t, ReportHost& host, winsys::POINT point) {
    // The "Unknown" group has no record to narrow the report to.
    if (!record)
        return;
    const auto* settings = dynamic_cast<const TransactionReportParameters*>(host.settings());
    if (!settings)
        return;
    // The open report keeps its own settings, so the narrowing goes into a copy. A click at x 100
    // opens the detail at 105.
    auto copy = std::make_unique<TransactionReportParameters>(*settings);
    copy->setTitle(messages().text(msg::kTransactionDetailTitle));
    copy->showDetail = 1;
    copy->toPrinter = 0;
    copy->select(record->id);
    copy->windowX = static_cast<std::int16_t>(point.x + kDrillOffset);
    copy->windowY = static_cast<std::int16_t>(point.y + kDrillOffset);
    // The new window owns the copy once it is shown.
    if (copy->generate(nullptr) == 1)
        copy.release();
}

bool runItemAction(const ReportItem& item, ReportHost& host, winsys::POINT point) {
    if (!item.action)
        return false;
    if (item.record && !recordStillListed(item.record, item.recordId)) {
        winsys::MessageBeep(winsys::MB_OK);
        return false;
    }
    item.action(item.record, item.extra, host, point);
    return true;
}
