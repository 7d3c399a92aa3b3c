/*
 * Creates, copies and encodes report settings, and hands dialogs and report building to functions
 * installed through dialogs(). runCopy drives the main path: clone() copies the concrete kind,
 * generate() passes that copy to the installed function, and ownership is given up when the answer
 * is 1. A kind is chosen by number in makeReportParameters but by dynamic type in copyIntoStore,
 * which puts its copy in the budget's store. A new kind needs a case in both, and its own clone().
 */
#include "main/document/report_parameters.h"

#include <cstring>

#include "main/document/program_state.h"
#include "main/document/record_format.h"
#include "main/document/text_field.h"

ReportParameters::ReportParameters(std::int16_t kindValue, const char* titleText)
    : BudgetRecord(0, kindValue) {
    copyText(title, titleText);
}

// A copy starts with id 0, whatever the original had.
ReportParameters::ReportParameters(const ReportParameters& other) : BudgetRecord(0, other.kind) {
    // The whole field is copied, including the zero bytes that copyText leaves after the text.
    std::memcpy(title, other.title, sizeof title);
}

// The date plays no part, and a null text matches nothing.
bool ReportParameters::matches(const char* text, const Date*) const {
    return text && std::strcmp(title, text) == 0;
}

int ReportParameters::write(RecordWriter& out) const {
    ByteWriter bytes;
    encodeReport(bytes, *this);
    return out.send(bytes);
}

void ReportParameters::setTitle(const char* text) {
    copyText(title, text);
}

int ReportParameters::runCopy() const {
    std::unique_ptr<ReportParameters> copy = clone();
    // A shown report's window owns the copy from then on.
    if (copy->generate(nullptr) == 1)
        copy.release();
    // The result is 1 even when generate() gave something else and the copy is destroyed on
    // return.
    return 1;
}

int ReportParameters::editParameters(int flag) {
    if (!dialogs().editReportParameters)
        return 0;
    return dialogs().editReportParameters(*this, flag);
}

// Gives 0 when no report function is installed, so runCopy keeps its copy and destroys it.
int ReportParameters::generate(winsys::HWND window) {
    if (!dialogs().generateReport)
        return 0;
    return dialogs().generateReport(*this, window);
}

void TransactionReportParameters::setPrinterName(const char* text) {
    copyText(printerName, text);
}

// The count doubles as the next free index, so both ends are checked: at 254 the id fills the last
// slot and the count becomes 255, after which further ids are dropped.
void CategorySetParameters::select(std::int16_t categoryId) {
    if (categoryCount >= 0 && categoryCount < kMaxCategories)
        categoryIds[categoryCount++] = categoryId;
}

std::unique_ptr<ReportParameters> AccountBalanceParameters::clone() const {
    return std::make_unique<AccountBalanceParameters>(*this);
}

std::unique_ptr<ReportParameters> TransactionReportParameters::clone() const {
    return std::make_unique<TransactionReportParameters>(*this);
}

std::unique_ptr<ReportParameters> AccountHistoryParameters::clone() const {
    return std::make_unique<AccountHistoryParameters>(*this);
}

std::unique_ptr<ReportParameters> TrendsParameters::clone() const {
    return std::make_unique<TrendsParameters>(*this);
}

std::unique_ptr<ReportParameters> TrendGraphParameters::clone() const {
    return std::make_unique<TrendGraphParameters>(*this);
}

std::unique_ptr<ReportParameters> PieChartParameters::clone() const {
    return std::make_unique<PieChartParameters>(*this);
}

std::unique_ptr<ReportParameters> makeReportParameters(int kind) {
    switch (kind) {
    case ReportParameters::kAccountBalance:
        return std::make_unique<AccountBalanceParameters>();
    case ReportParameters::kTransactionReport:
        return std::make_unique<TransactionReportParameters>();
    case ReportParameters::kTrends:
        return std::make_unique<TrendsParameters>();
    case ReportParameters::kAccountHistory:
        return std::make_unique<AccountHistoryParameters>();
    case ReportParameters::kTrendGraph:
        return std::make_unique<TrendGraphParameters>();
    case ReportParameters::kPieChart:
        return std::make_unique<PieChartParameters>();
    default:
        return nullptr;
    }
}

namespace {

template <class T>
ReportParameters* storeCopy(const ReportParameters& settings) {
    // The cast is unchecked: T must be the real type of the settings, which copyIntoStore
    // establishes first.
    return budget().make<T>(static_cast<const T&>(settings));
}

} // namespace

// The classes tested are all final, so at most one test succeeds and their order does not matter.
ReportParameters* copyIntoStore(const ReportParameters& settings) {
    if (dynamic_cast<const AccountBalanceParameters*>(&settings))
        return storeCopy<AccountBalanceParameters>(settings);
    if (dynamic_cast<const TransactionReportParameters*>(&settings))
        return storeCopy<TransactionReportParameters>(settings);
    if (dynamic_cast<const AccountHistoryParameters*>(&settings))
        return storeCopy<AccountHistoryParameters>(settings);
    if (dynamic_cast<const TrendsParameters*>(&settings))
        return storeCopy<TrendsParameters>(settings);
    if (dynamic_cast<const TrendGraphParameters*>(&settings))
        return storeCopy<TrendGraphParameters>(settings);
    if (dynamic_cast<const PieChartParameters*>(&settings))
        return storeCopy<PieChartParameters>(settings);
    return nullptr;
}
