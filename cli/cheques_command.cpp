/*
 * Lists where each text of the cheques goes, or prints the cheques to a PDF file. runCheques
 * parses the options, loads the budget, gathers the cheques and turns each into a page of layout
 * and content. The pages then go either to writeCheque, which places the texts and writes lines,
 * or to printChequesPdf, which hands them to the drawing module. The account pointers held in
 * between point into the loaded budget, so it must not be reloaded before the pages are made.
 */
#include "cli/cheques_command.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <CLI/CLI.hpp>

#include "cli/arguments.h"
#include "cli/cheque_pdf.h"
#include "cli/commands.h"
#include "cli/pdf_output.h"
#include "cli/session.h"
#include "main/document/account.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"

const char* const kChequesUsage = "       varnolt-cli cheques FILE [--account NAME] [--from N] "
                                  "[--to N] [--test]\n"
                                  "                   [--pdf OUT]\n";
const char* const kChequesHelp =
    "  cheques  where the program prints each text of the cheques of the bank accounts\n"
    "           (transactions with a cheque number; split parts make one cheque): a line\n"
    "           \"units\", then per cheque a line \"cheque\" and lines FIELD X Y HEIGHT TEXT,\n"
    "           tab-separated, placed in a fixed-pitch face; --test the test cheque dated\n"
    "           today; --pdf prints them to the PDF file OUT, one page each\n";

namespace {

// An option left out stays unset: without from or to that end of the range is open, and without
// account the cheques of all bank accounts are taken.
struct ChequesRequest {
    std::string file;
    std::optional<std::string> account;
    std::optional<int> from;
    std::optional<int> to;
    bool test = false;
    std::optional<std::string> pdf;
};

// One cheque: a transaction, or the parts of a split that share its account, number, date,
// time and payee.
struct Cheque {
    // Not owned. chequesOf sets it before a cheque is stored, so sameCheque reads it without a
    // null test.
    const Account* account = nullptr;
    int number = 0;
    Date date;
    Time time;
    std::string payee;
    std::int64_t amount = 0;
};

bool parse(const std::vector<std::string>& args, ChequesRequest& request, std::string& problem) {
    CLI::App app("varnolt-cli cheques");
    ownOptions(app);
    app.add_option("file", request.file)->required();
    app.add_option("--account", request.account);
    app.add_option("--from", request.from);
    app.add_option("--to", request.to);
    app.add_flag("--test", request.test);
    app.add_option("--pdf", request.pdf);
    if (!parseOwnOptions(app, args, problem))
        return false;
    if (!app.remaining(true).empty()) {
        problem = "takes one file";
        return false;
    }
    // runCheques tests only whether the option is set, so an empty name would otherwise count as a
    // file to print to.
    if (request.pdf && request.pdf->empty()) {
        problem = "--pdf needs a file name";
        return false;
    }
    return true;
}

// Returns the first account with exactly this name, case included, or null. The kind is left to
// the caller, which has a separate message for an account that is not a bank account.
const Account* findAccount(const std::string& name) {
    for (const BudgetRecord* record : budget().accounts) {
        const auto* account = static_cast<const Account*>(record);
        if (std::strcmp(account->name, name.c_str()) == 0)
            return account;
    }
    return nullptr;
}

bool sameCheque(const Cheque& cheque, const Transaction& t) {
    return cheque.account->id == t.accountId && cheque.number == t.checkNumber &&
           cheque.date == t.date && cheque.time == t.time && cheque.payee == t.payee;
}

// Each accepted transaction is added to the cheque it belongs to or starts a new one. Parts of
// 1500 and 2500 that agree in sameCheque become one cheque of 4000.
std::vector<Cheque> chequesOf(const ChequesRequest& request, const Account* only) {
    std::vector<Cheque> cheques;
    for (const BudgetRecord* record : budget().transactions) {
        const auto& t = static_cast<const Transaction&>(*record);
        // Cheques pay money out: expenses and transfers.
        if (t.checkNumber <= 0 || t.kind == TransactionBase::kIncome)
            continue;
        const Account* account = budget().findAccount(t.accountId);
        if (!account || account->kind != Account::kBank || (only && account != only))
            continue;
        // Both ends are included: --from 10 --to 12 takes cheques 10, 11 and 12.
        if ((request.from && t.checkNumber < *request.from) ||
            (request.to && t.checkNumber > *request.to))
            continue;
        // All cheques so far are searched, not just the last, so the parts of a split need not be
        // neighbours.
        const auto same = std::find_if(cheques.begin(), cheques.end(),
                                       [&](const Cheque& c) { return sameCheque(c, t); });
        if (same != cheques.end()) {
            same->amount += t.amount.amount;
            continue;
        }
        cheques.push_back({account, t.checkNumber, t.date, t.time, t.payee, t.amount.amount});
    }
    // The stable sort leaves cheques with the same account name and number, such as one number
    // used for two payees, in transaction order.
    std::stable_sort(cheques.begin(), cheques.end(), [](const Cheque& a, const Cheque& b) {
        if (const int order = std::strcmp(a.account->name, b.account->name); order != 0)
            return order < 0;
        return a.number < b.number;
    });
    return cheques;
}

void writeField(std::ostream& out, const char* name, const CheckText& text) {
    out << name << '\t' << text.x << '\t' << text.y << '\t' << text.height << '\t' << text.text
        << '\n';
}

void writeCheque(std::ostream& out, const std::string& account, int number,
                 const ChequePdfPage& page, CheckUnit unit) {
    out << "cheque\t" << account << '\t' << number << '\t' << isoDateText(page.content.date) << '\t'
        << checkAmountText(page.content.amount) << '\n';
    FixedPitchMeasure measure(unit);
    const CheckFields f = placeCheck(page.layout, unit, page.content, measure);
    writeField(out, "date", f.date);
    writeField(out, "year", f.year);
    writeField(out, "payee", f.payee);
    writeField(out, "amount", f.amount);
    // The words and the fraction are written together or not at all, so a cheque has six field
    // lines or four.
    if (f.wordsFit) {
        writeField(out, "words", f.words);
        writeField(out, "fraction", f.fraction);
    }
}

CheckLayout layoutOf(const Account* account, CheckUnit unit) {
    // The account is null for a test cheque without --account. The layout is returned by value, so
    // a page keeps its own copy.
    return account && account->checkLayout ? *account->checkLayout : defaultCheckLayout(unit);
}

int usage(std::ostream& err, const std::string& problem) {
    err << "varnolt-cli: cheques: " << problem << "\nusage:\n" << kChequesUsage;
    return kExitUsage;
}

} // namespace

int runCheques(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ChequesRequest request;
    std::string problem;
    if (!parse(args, request, problem))
        return usage(err, problem);
    CliSession session(err);
    LoadReport report;
    if (!load(request.file, report, err))
        return kExitUnreadable;
    if (!loadedWhole(request.file, report, err))
        return kExitFindings;

    const Account* only = nullptr;
    if (request.account) {
        only = findAccount(*request.account);
        if (!only) {
            err << "varnolt-cli: " << request.file << ": no account named \"" << *request.account
                << "\"\n";
            return kExitFindings;
        }
        if (only->kind != Account::kBank) {
            err << "varnolt-cli: \"" << *request.account << "\" is not a bank account\n";
            return kExitFindings;
        }
    }
    const CheckUnit unit = currentCheckUnit();
    std::vector<ChequePdfPage> pages;
    // Entry i belongs to page i. A push to one list needs a push to the other, or cheques would be
    // listed under the wrong account and number.
    std::vector<std::pair<std::string, int>> labels;
    int result = kExitOk;
    // The test cheque reads no transactions, so --from and --to have no effect on it, and its
    // label has the number 0.
    if (request.test) {
        pages.push_back({layoutOf(only, unit), testCheckContent(today())});
        labels.emplace_back(only ? only->name : "", 0);
    } else {
        for (const Cheque& cheque : chequesOf(request, only)) {
            // A refused cheque is reported and left out while the rest go on, but the exit code
            // stays kExitFindings even if they all print.
            if (!checkAmountPrintable(cheque.amount)) {
                err << "varnolt-cli: cheque " << cheque.number << " of \"" << cheque.account->name
                    << "\": " << messages().text(msg::kCheckAmountTooLarge) << '\n';
                result = kExitFindings;
                continue;
            }
            pages.push_back(
                {layoutOf(cheque.account, unit), {cheque.date, cheque.payee, cheque.amount}});
            labels.emplace_back(cheque.account->name, cheque.number);
        }
    }
    if (pages.empty()) {
        // If cheques were refused above, their messages already explain the empty list.
        if (result == kExitOk)
            err << "varnolt-cli: " << request.file << ": no cheques to print\n";
        return kExitFindings;
    }
    if (request.pdf) {
        const int printed = printChequesPdf(pages, unit, *request.pdf, err);
        // A printing failure outranks the finding of a cheque left out.
        return printed != kExitOk ? printed : result;
    }
    out << "units\t" << checkUnitName(unit) << '\n';
    for (std::size_t i = 0; i < pages.size(); ++i)
        writeCheque(out, labels[i].first, labels[i].second, pages[i], unit);
    return result;
}

int printChequesPdf(const std::vector<ChequePdfPage>& pages, CheckUnit unit,
                    const std::string& path, std::ostream& err) {
    // The cast must repeat the signature of varnolt_print_cheques_pdf exactly, since the entry is
    // looked up by name and the compiler cannot check it.
    auto* print =
        reinterpret_cast<int (*)(const ChequePdfRequest*)>(pdfModuleEntry(kChequePdfEntry, err));
    if (!print)
        return kExitUnreadable;
    // The request only borrows the pages, the path and the stream, which outlive the call below.
    const ChequePdfRequest request{&pages, unit, path.c_str(),
                                   messages().text(msg::kReportDocumentName), &err};
    return print(&request);
}
