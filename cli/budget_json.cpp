/*
 * Writes the budget in memory as one JSON object, with an array for each of its record lists. Each
 * record passes through a function that starts with the common id, kind and type and then appends
 * the fields of its own class; where a list mixes classes, the record type or a dynamic_cast
 * decides which keys appear. Texts are converted from Windows-1252 on the way, and money stays a
 * whole number of the smallest currency unit. The records are only read, never changed.
 */
#include "cli/budget_json.h"

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/payee_name.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/document/user_icon.h"

namespace {

// Fields in the order the records hold them.
using Json = nlohmann::ordered_json;

// Windows-1252 characters 0x80..0x9F; the five it leaves undefined keep their C1 code.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// An empty date becomes null, so a reader need not know how the records mark a missing date.
Json dateValue(const Date& date) {
    if (date.empty())
        return nullptr;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string timeText(const Time& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

// The conversion is required, not cosmetic: the JSON library throws while dumping if a string is
// not valid UTF-8. A null pointer gives an empty string.
Json text(const char* windowsText) {
    return utf8FromWindows(windowsText);
}

Json recordStart(const BudgetRecord& record) {
    // The record type the file holds: accounts are always written as type 12.
    const int type =
        record.recordType() == kOldAccountRecord ? int{kAccountRecord} : int{record.recordType()};
    // Pairs that start with a string make the library build an object here; other nested lists
    // would become arrays.
    return Json{{"id", record.id}, {"kind", record.kind}, {"type", type}};
}

Json account(const Account& a) {
    Json json = recordStart(a);
    json["name"] = text(a.name);
    json["description"] = text(a.descriptionText);
    // Units, not a decimal number: 12.50 with two currency digits is written as 1250, so nothing
    // is lost to rounding.
    json["balance"] = a.balance.amount;
    json["lastCheckNumber"] = a.lastCheckNumber;
    json["interestRate"] = a.interestRate;
    json["compoundDays"] = a.compoundDays;
    json["lastCompoundDate"] = dateValue(a.lastCompoundDate);
    json["nextCompoundDate"] = dateValue(a.nextCompoundDate);
    json["interestCategoryId"] = a.interestCategoryId;
    // Set first so that the key is present for every account and keeps this place; the assignment
    // below replaces the null without moving it.
    json["checkLayout"] = nullptr;
    if (a.checkLayout) {
        const CheckLayout& layout = *a.checkLayout;
        Json areas = Json::array();
        for (const CheckArea& area : layout.areas)
            areas.push_back(Json{{"width", area.width},
                                 {"height", area.height},
                                 {"left", area.left},
                                 {"top", area.top}});
        json["checkLayout"] = Json{{"checkWidth", layout.checkWidth},
                                   {"checkHeight", layout.checkHeight},
                                   {"areas", std::move(areas)}};
    }
    return json;
}

Json category(const CategoryBase& c) {
    Json json = recordStart(c);
    json["name"] = text(c.name);
    json["description"] = text(c.descriptionText);
    json["monthlyBudget"] = c.monthlyBudget.amount;
    json["iconCode"] = c.iconCode;
    // A plain category has its month's expenses, while the other kind of category lists the ids of
    // its subcategories. A reader can tell them apart by the keys as well as by the type.
    if (const auto* simple = dynamic_cast<const Category*>(&c)) {
        json["expenseMonth"] = dateValue(simple->expenseMonth);
        json["monthExpenses"] = simple->monthTotal.amount;
    } else {
        Json subIds = Json::array();
        for (int i = 0; i < c.subCount(); ++i)
            subIds.push_back(c.subId(i));
        json["subIds"] = std::move(subIds);
    }
    return json;
}

// Serves the normal, memorized and future lists. Future records have no time, check number or
// cleared state and carry a recurrence instead.
Json transaction(const TransactionBase& t) {
    Json json = recordStart(t);
    json["date"] = dateValue(t.date);
    if (t.recordType() != kFutureRecord)
        json["time"] = timeText(t.time);
    json["description"] = text(t.descriptionText);
    json["payee"] = text(t.payee);
    json["amount"] = t.amount.amount;
    json["accountId"] = t.accountId;
    json["categoryId"] = t.categoryId;
    if (t.recordType() == kFutureRecord) {
        json["recurrence"] = t.recurrence();
    } else {
        json["checkNumber"] = t.checkNumber;
        json["cleared"] = t.cleared;
    }
    // Only this record type gets the key. A missing note is written as null, which keeps it
    // distinct from an empty one.
    if (t.recordType() == kTransactionRecord)
        json["note"] = t.note() ? text(t.note()) : Json(nullptr);
    return json;
}

// The casts follow the class hierarchy in three independent steps: date range, the fields of one
// report kind, then the category set. One record can pass several of them, and one that passes
// none has just the common keys and its title.
Json report(const ReportParameters& r) {
    Json json = recordStart(r);
    json["title"] = text(r.title);
    if (const auto* range = dynamic_cast<const DateRangeParameters*>(&r)) {
        json["startDate"] = dateValue(range->rangeStart);
        json["endDate"] = dateValue(range->rangeEnd);
        json["selection"] = range->selection;
    }
    if (const auto* t = dynamic_cast<const TransactionReportParameters*>(&r)) {
        json["showDetail"] = t->showDetail;
        json["showIncome"] = t->showIncome;
        json["byCategory"] = t->byCategory;
        json["toPrinter"] = t->toPrinter;
        json["printerName"] = text(t->printerName);
    } else if (const auto* trends = dynamic_cast<const TrendsParameters*>(&r)) {
        json["showOverUnder"] = trends->showOverUnder;
    } else if (const auto* graph = dynamic_cast<const TrendGraphParameters*>(&r)) {
        json["showExpenses"] = graph->showExpenses;
        json["showTotal"] = graph->showTotal;
        json["showBudgetLine"] = graph->showBudgetLine;
    } else if (const auto* pie = dynamic_cast<const PieChartParameters*>(&r)) {
        json["showExpenses"] = pie->showExpenses;
        json["allCategories"] = pie->allCategories;
    }
    // Stands outside the chain above, so that a report kind matched there can still add its
    // categories.
    if (const auto* set = dynamic_cast<const CategorySetParameters*>(&r)) {
        Json ids = Json::array();
        // The second bound keeps the loop inside the id array even if the stored count is larger
        // than the array.
        for (int i = 0; i < set->categoryCount && i < CategorySetParameters::kMaxCategories; ++i)
            ids.push_back(set->categoryIds[i]);
        json["categoryIds"] = std::move(ids);
    }
    return json;
}

// Record has to be named by the caller, and each entry of the list must really be of that class:
// the static_cast does not check it, and a wrong one is undefined behaviour.
template <class Record, class Write>
Json list(const RecordList& records, Write write) {
    // Starts as an array so that an empty list is written as [] and not as null.
    Json json = Json::array();
    for (const BudgetRecord* record : records)
        json.push_back(write(static_cast<const Record&>(*record)));
    return json;
}

} // namespace

std::string utf8FromWindows(const char* text) {
    std::string out;
    // Read as unsigned, since a plain char may be negative from 0x80 on and would miss the table
    // range. Bytes from 0xA0 up have the same number in Unicode and need no table.
    for (const auto* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        const std::uint32_t code = *p >= 0x80 && *p < 0xA0 ? kHighControls[*p - 0x80] : *p;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two bytes, five bits and then six: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Three bytes are enough, as the table holds nothing above 0xFFFF. Byte 0x80 maps to
            // 0x20AC and becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// The form is only reported under "form"; the records are written the same way for either value.
void writeBudgetJson(std::ostream& out, FileForm form) {
    const Budget& b = budget();
    Json json;
    json["form"] = form == FileForm::compact ? "compact" : "fixed";
    json["accounts"] = list<Account>(b.accounts, account);
    json["categories"] = list<CategoryBase>(b.categories, category);
    json["transactions"] = list<TransactionBase>(b.transactions, transaction);
    json["memorizedTransactions"] = list<TransactionBase>(b.memorizedTransactions, transaction);
    json["futureTransactions"] = list<TransactionBase>(b.futureTransactions, transaction);
    json["memorizedReports"] = list<ReportParameters>(b.memorizedReports, report);
    json["userIcons"] = list<UserIcon>(b.userIcons, [](const UserIcon& icon) {
        Json entry = recordStart(icon);
        entry["path"] = text(icon.path);
        entry["iconCode"] = icon.iconCode;
        return entry;
    });
    json["payeeHistory"] = list<PayeeName>(b.payeeHistory, [](const PayeeName& payee) {
        Json entry = recordStart(payee);
        entry["name"] = text(payee.name);
        return entry;
    });
    // The text is built completely before it goes to the stream, so an exception while dumping
    // leaves no partial JSON in `out`.
    out << json.dump(2) << '\n';
}
