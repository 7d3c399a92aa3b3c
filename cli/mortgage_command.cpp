#include "cli/mortgage_command.h"

#include "classlib/values/dollar_amount.h"
#include "cli/commands.h"
#include "main/document/program_state.h"
#include "main/reports/report_items.h"
#include "main/tools/mortgage.h"

namespace {

constexpr const char* kUsage = "usage: varnolt-cli mortgage --rate R --principal P "
                               "[--payments-per-year N] --years Y [--schedule]\n";

struct MortgageRequest {
    MortgageTexts texts{"", "", "12", ""};
    bool rate = false;
    bool principal = false;
    bool years = false;
    bool schedule = false;
};

// "--name value" or "--name=value"; false with `problem` set when the arguments are not a
// mortgage request.
bool parse(const std::vector<std::string>& args, MortgageRequest& request, std::string& problem) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != name.npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
            hasValue = true;
        }
        if (name == "--schedule" && !hasValue) {
            request.schedule = true;
            continue;
        }
        std::string* field = nullptr;
        if (name == "--rate") {
            field = &request.texts.rate;
            request.rate = true;
        } else if (name == "--principal") {
            field = &request.texts.amount;
            request.principal = true;
        } else if (name == "--payments-per-year") {
            field = &request.texts.paymentsPerYear;
        } else if (name == "--years") {
            field = &request.texts.years;
            request.years = true;
        } else {
            problem = "mortgage: unknown argument " + args[i];
            return false;
        }
        if (!hasValue) {
            if (i + 1 == args.size()) {
                problem = "mortgage: " + name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        *field = value;
    }
    if (!request.rate || !request.principal || !request.years) {
        problem = "mortgage needs --rate, --principal and --years";
        return false;
    }
    return true;
}

} // namespace

int runMortgage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    MortgageRequest request;
    std::string problem;
    if (!parse(args, request, problem)) {
        err << "varnolt-cli: " << problem << '\n' << kUsage;
        return kExitUsage;
    }
    MortgageLoan loan;
    const MortgageField refused = readMortgage(request.texts, loan);
    std::int32_t payment = 0;
    if (refused != MortgageField::none || !mortgagePayment(loan, payment)) {
        const MortgageField blamed = refused == MortgageField::none ? MortgageField::rate : refused;
        err << "varnolt-cli: " << messages().text(mortgageMessage(blamed)) << '\n';
        return kExitFindings;
    }
    char text[DollarAmount::kTextSize];
    DollarAmount(payment).AmountChar(text);
    out << "Payment: " << text << '\n';
    if (request.schedule) {
        ReportItems items;
        if (items.reserve())
            buildMortgageSchedule(loan, payment, scheduleTexts(loan), items);
        out << '\n' << reportText(items);
    }
    return kExitOk;
}
