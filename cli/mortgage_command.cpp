/*
 * Computes a loan payment from command line texts and prints it, with the schedule on request. The
 * option values stay text until readMortgage turns them into a loan, from which mortgagePayment
 * derives the payment that the schedule also uses. Malformed arguments end in kExitUsage, refused
 * values in kExitFindings.
 */
#include "cli/mortgage_command.h"

#include <CLI/CLI.hpp>

#include "classlib/values/dollar_amount.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "main/document/program_state.h"
#include "main/reports/report_items.h"
#include "main/tools/mortgage.h"

namespace {

constexpr const char* kUsage = "usage: varnolt-cli mortgage --rate R --principal P "
                               "[--payments-per-year N] --years Y [--schedule]\n";

// Payments per year is the one optional input and starts as "12"; parse insists on the other
// three.
struct MortgageRequest {
    MortgageTexts texts{"", "", "12", ""};
    bool schedule = false;
};

// False with `problem` set when the arguments are not a mortgage request.
bool parse(const std::vector<std::string>& args, MortgageRequest& request, std::string& problem) {
    CLI::App app("varnolt-cli mortgage");
    ownOptions(app);
    CLI::Option* rate = app.add_option("--rate", request.texts.rate);
    CLI::Option* principal = app.add_option("--principal", request.texts.amount);
    app.add_option("--payments-per-year", request.texts.paymentsPerYear);
    CLI::Option* years = app.add_option("--years", request.texts.years);
    app.add_flag("--schedule", request.schedule);
    if (!parseOwnOptions(app, args, problem))
        return false;
    // Whatever the parser left over is a stray argument, since this command reads no file.
    if (!app.remaining(true).empty()) {
        problem = "takes no file";
        return false;
    }
    // Tests whether the options were given, not what they hold; an empty value passes here and is
    // left to readMortgage.
    if (!rate->count() || !principal->count() || !years->count()) {
        problem = "needs --rate, --principal and --years";
        return false;
    }
    return true;
}

} // namespace

int runMortgage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    MortgageRequest request;
    std::string problem;
    if (!parse(args, request, problem)) {
        err << "varnolt-cli: mortgage: " << problem << '\n' << kUsage;
        return kExitUsage;
    }
    MortgageLoan loan;
    const MortgageField refused = readMortgage(request.texts, loan);
    std::int32_t payment = 0;
    if (refused != MortgageField::none || !mortgagePayment(loan, payment)) {
        // When all fields were read but no payment could be computed, no field is marked as
        // refused, so the message for the rate is shown.
        const MortgageField blamed = refused == MortgageField::none ? MortgageField::rate : refused;
        err << "varnolt-cli: " << messages().text(mortgageMessage(blamed)) << '\n';
        return kExitFindings;
    }
    char text[DollarAmount::kTextSize];
    DollarAmount(payment).AmountChar(text);
    out << "Payment: " << text << '\n';
    if (request.schedule) {
        ReportItems items;
        // The schedule takes the payment computed above, so both outputs rest on the same amount.
        if (items.reserve())
            buildMortgageSchedule(loan, payment, scheduleTexts(loan), items);
        out << '\n' << reportText(items);
    }
    return kExitOk;
}
