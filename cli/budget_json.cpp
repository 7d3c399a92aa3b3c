#include "cli/budget_json.h"

#include <cstdio>

#include "cli/json_writer.h"
#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/payee_name.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/document/user_icon.h"

namespace {

void dateField(JsonWriter& json, const char* name, const Date& date) {
    json.key(name);
    if (date.empty()) {
        json.null();
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    json.value(text);
}

void timeField(JsonWriter& json, const char* name, const Time& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    json.field(name, text);
}

void recordStart(JsonWriter& json, const BudgetRecord& record) {
    json.beginObject();
    json.field("id", std::int64_t{record.id});
    json.field("kind", std::int64_t{record.kind});
    // The record type the file holds: accounts are always written as type 12.
    const int type =
        record.recordType() == kOldAccountRecord ? int{kAccountRecord} : int{record.recordType()};
    json.field("type", std::int64_t{type});
}

void writeAccount(JsonWriter& json, const Account& a) {
    recordStart(json, a);
    json.field("name", a.name);
    json.field("description", a.descriptionText);
    json.field("balance", std::int64_t{a.balance.amount});
    json.field("lastCheckNumber", std::int64_t{a.lastCheckNumber});
    json.field("interestRate", std::int64_t{a.interestRate});
    json.field("compoundDays", std::int64_t{a.compoundDays});
    dateField(json, "lastCompoundDate", a.lastCompoundDate);
    dateField(json, "nextCompoundDate", a.nextCompoundDate);
    json.field("interestCategoryId", std::int64_t{a.interestCategoryId});
    json.key("checkLayout");
    if (!a.checkLayout) {
        json.null();
    } else {
        const CheckLayout& layout = *a.checkLayout;
        json.beginObject();
        json.field("checkWidth", std::int64_t{layout.checkWidth});
        json.field("checkHeight", std::int64_t{layout.checkHeight});
        json.key("areas");
        json.beginArray();
        for (const CheckArea& area : layout.areas) {
            json.beginObject();
            json.field("width", std::int64_t{area.width});
            json.field("height", std::int64_t{area.height});
            json.field("left", std::int64_t{area.left});
            json.field("top", std::int64_t{area.top});
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endObject();
}

void writeCategory(JsonWriter& json, const CategoryBase& c) {
    recordStart(json, c);
    json.field("name", c.name);
    json.field("description", c.descriptionText);
    json.field("monthlyBudget", std::int64_t{c.monthlyBudget.amount});
    json.field("iconCode", std::int64_t{c.iconCode});
    if (const auto* simple = dynamic_cast<const Category*>(&c)) {
        dateField(json, "expenseMonth", simple->expenseMonth);
        json.field("monthExpenses", std::int64_t{simple->monthTotal.amount});
    } else {
        json.key("subIds");
        json.beginArray();
        for (int i = 0; i < c.subCount(); ++i)
            json.value(std::int64_t{c.subId(i)});
        json.endArray();
    }
    json.endObject();
}

void writeTransaction(JsonWriter& json, const TransactionBase& t) {
    recordStart(json, t);
    dateField(json, "date", t.date);
    if (t.recordType() != kFutureRecord)
        timeField(json, "time", t.time);
    json.field("description", t.descriptionText);
    json.field("payee", t.payee);
    json.field("amount", std::int64_t{t.amount.amount});
    json.field("accountId", std::int64_t{t.accountId});
    json.field("categoryId", std::int64_t{t.categoryId});
    if (t.recordType() == kFutureRecord) {
        json.field("recurrence", std::int64_t{t.recurrence()});
    } else {
        json.field("checkNumber", std::int64_t{t.checkNumber});
        json.field("cleared", std::int64_t{t.cleared});
    }
    if (t.recordType() == kTransactionRecord) {
        json.key("note");
        if (t.note())
            json.value(t.note());
        else
            json.null();
    }
    json.endObject();
}

void writeReport(JsonWriter& json, const ReportParameters& r) {
    recordStart(json, r);
    json.field("title", r.title);
    if (const auto* range = dynamic_cast<const DateRangeParameters*>(&r)) {
        dateField(json, "startDate", range->rangeStart);
        dateField(json, "endDate", range->rangeEnd);
        json.field("selection", std::int64_t{range->selection});
    }
    if (const auto* t = dynamic_cast<const TransactionReportParameters*>(&r)) {
        json.field("showDetail", std::int64_t{t->showDetail});
        json.field("showIncome", std::int64_t{t->showIncome});
        json.field("byCategory", std::int64_t{t->byCategory});
        json.field("toPrinter", std::int64_t{t->toPrinter});
        json.field("printerName", t->printerName);
    } else if (const auto* trends = dynamic_cast<const TrendsParameters*>(&r)) {
        json.field("showOverUnder", std::int64_t{trends->showOverUnder});
    } else if (const auto* graph = dynamic_cast<const TrendGraphParameters*>(&r)) {
        json.field("showExpenses", std::int64_t{graph->showExpenses});
        json.field("showTotal", std::int64_t{graph->showTotal});
        json.field("showBudgetLine", std::int64_t{graph->showBudgetLine});
    } else if (const auto* pie = dynamic_cast<const PieChartParameters*>(&r)) {
        json.field("showExpenses", std::int64_t{pie->showExpenses});
        json.field("allCategories", std::int64_t{pie->allCategories});
    }
    if (const auto* set = dynamic_cast<const CategorySetParameters*>(&r)) {
        json.key("categoryIds");
        json.beginArray();
        for (int i = 0; i < set->categoryCount && i < CategorySetParameters::kMaxCategories; ++i)
            json.value(std::int64_t{set->categoryIds[i]});
        json.endArray();
    }
    json.endObject();
}

template <class Write>
void list(JsonWriter& json, const char* name, const RecordList& records, Write write) {
    json.key(name);
    json.beginArray();
    for (const BudgetRecord* record : records)
        write(*record);
    json.endArray();
}

} // namespace

void writeBudgetJson(std::ostream& out, FileForm form) {
    const Budget& b = budget();
    JsonWriter json(out);
    json.beginObject();
    json.field("form", form == FileForm::compact ? "compact" : "fixed");
    list(json, "accounts", b.accounts,
         [&](const BudgetRecord& r) { writeAccount(json, static_cast<const Account&>(r)); });
    list(json, "categories", b.categories,
         [&](const BudgetRecord& r) { writeCategory(json, static_cast<const CategoryBase&>(r)); });
    auto transaction = [&](const BudgetRecord& r) {
        writeTransaction(json, static_cast<const TransactionBase&>(r));
    };
    list(json, "transactions", b.transactions, transaction);
    list(json, "memorizedTransactions", b.memorizedTransactions, transaction);
    list(json, "futureTransactions", b.futureTransactions, transaction);
    list(json, "memorizedReports", b.memorizedReports, [&](const BudgetRecord& r) {
        writeReport(json, static_cast<const ReportParameters&>(r));
    });
    list(json, "userIcons", b.userIcons, [&](const BudgetRecord& r) {
        const auto& icon = static_cast<const UserIcon&>(r);
        recordStart(json, icon);
        json.field("path", icon.path);
        json.field("iconCode", std::int64_t{icon.iconCode});
        json.endObject();
    });
    list(json, "payeeHistory", b.payeeHistory, [&](const BudgetRecord& r) {
        recordStart(json, r);
        json.field("name", static_cast<const PayeeName&>(r).name);
        json.endObject();
    });
    json.endObject();
    json.finish();
}
