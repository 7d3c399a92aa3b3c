/*
 * Picks the command from the first argument and runs it, returning its exit code. Commands with
 * option parsers of their own are handled first in runCli; the others go through parseCommandLine
 * and the switch at the end. The commands work on one budget shared by the whole process, so each
 * loads or builds it before reading or saving it. Most stop with kExitFindings when the file was
 * not loaded whole, so that a partial budget is never written out as a complete one; check goes on
 * and lists the losses instead.
 */
#include "cli/commands.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/arguments.h"
#include "cli/budget_json.h"
#include "cli/budget_source.h"
#include "cli/calendar_command.h"
#include "cli/chart_command.h"
#include "cli/cheques_command.h"
#include "cli/daily_command.h"
#include "cli/exchange_command.h"
#include "cli/mortgage_command.h"
#include "cli/report_command.h"
#include "cli/report_kinds.h"
#include "cli/session.h"
#include "main/document/budget_check.h"
#include "main/document/budget_file.h"
#include "main/document/ico_reader.h"
#include "main/document/program_state.h"
#include "main/document/user_icon.h"
#include "main/document/user_icons.h"
#include "platform/core/files.h"
#include "platform/core/prompts.h"

namespace {

// A template for usageText, not for printf. Its five placeholders stand for the chart, cheques and
// exchange usage lines and then the cheques and exchange help, in that order.
constexpr const char* kUsage =
    "usage: varnolt-cli dump FILE\n"
    "       varnolt-cli convert --form fixed|compact IN OUT\n"
    "       varnolt-cli check FILE\n"
    "       varnolt-cli import [--form fixed|compact] SOURCE OUT\n"
    "       varnolt-cli daily FILE [--out OUT] [--cancel]\n"
    "       varnolt-cli report accounts FILE [--pdf OUT]\n"
    "       varnolt-cli report transactions FILE [--from DATE] [--to DATE] [--income]\n"
    "                   [--detail] [--by category|account] [--select NAME] [--title TEXT]\n"
    "                   [--pdf OUT]\n"
    "       varnolt-cli report trends FILE [--from YYYY-MM] [--to YYYY-MM]\n"
    "                   [--category NAME]... [--over-under] [--pdf OUT]\n"
    "       varnolt-cli report history FILE --account NAME [--from DATE] [--to DATE]\n"
    "                   [--title TEXT] [--pdf OUT]\n"
    "       varnolt-cli report recall FILE TITLE [--pdf OUT]\n"
    "       varnolt-cli search FILE --text TEXT [--containing] [--match-case]\n"
    "                   [--fields description|payee|description,payee] [--backward]\n"
    "                   [--from DATE] [--to DATE] [--all] [--next N]\n"
    "       varnolt-cli mortgage --rate R --principal P [--payments-per-year N] --years Y\n"
    "                   [--schedule]\n"
    "       varnolt-cli calendar FILE --month YYYY-MM\n"
    "%s"
    "%s"
    "%s"
    "\n"
    "  dump     writes the whole budget as JSON on standard output\n"
    "  convert  loads IN and saves it as OUT in the form given\n"
    "  check    lists what is wrong with the file; exit 0 when clean, 1 with findings,\n"
    "           2 when it cannot be read\n"
    "  import   builds a budget from a readable budget source (see samples/) and saves it\n"
    "           as OUT; exit 1 when lines of the source could not be used\n"
    "  daily    does what the program does at start-up and at midnight, as of today: each\n"
    "           due future transaction is accepted as its dialog's OK would (or cancelled\n"
    "           with --cancel; a refused one is cancelled) and interest is credited, one line\n"
    "           per event; the budget is saved to OUT (default FILE); exit 1 when a message\n"
    "           was shown\n"
    "  report   writes the account balance report or the transaction report as text (or\n"
    "           prints it to the PDF file OUT); dates are YYYY-MM-DD, by default this month\n"
    "           up to today; a transaction report lists expenses by account in summary form\n"
    "           unless --income, --detail or --by category say otherwise\n"
    "  mortgage the mortgage calculator's payment (and payment schedule) of a loan\n"
    "  calendar the month's grid with the days future transactions fall due, and the list\n"
    "           of them\n"
    "  chart    the trend bar graph or the category pie chart: data lines (the layout at\n"
    "           --size, default 640x480) unless a picture is asked for, or with --data;\n"
    "           --hit X,Y tells what lies under a point; exit 1 for \"Date Range Invalid\"\n"
    "           or a picture not written\n"
    "%s"
    "%s";

// Each step fills the first placeholder still left, so the order of the calls decides which text
// lands where. A call without a placeholder to fill would make replace throw std::out_of_range,
// and an inserted text must not contain a placeholder itself.
std::string usageText() {
    std::string text = kUsage;
    text.replace(text.find("%s"), 2, kChartUsage);
    text.replace(text.find("%s"), 2, kChequesUsage);
    text.replace(text.find("%s"), 2, kExchangeUsage);
    text.replace(text.find("%s"), 2, kChequesHelp);
    text.replace(text.find("%s"), 2, kExchangeHelp);
    return text;
}

// Whether the program could show the icon of `icon` (it drops the record at load otherwise).
bool iconLoads(const UserIcon& icon) {
    // Follows the steps needed to show an icon: read the file up to the size limit, parse its
    // directory, choose an entry for the screen's colours and decode it. The first step that fails
    // decides the answer, and the decoded image is thrown away.
    std::vector<std::uint8_t> bytes;
    std::vector<IcoEntry> entries;
    if (winsys::readWholeFile(icon.path, bytes, kMaxIconFileBytes) != winsys::ReadResult::ok ||
        !readIcoDirectory(bytes.data(), bytes.size(), entries))
        return false;
    const int chosen = chooseIcoEntry(entries, displayColors(winsys::screenColorBits()));
    winsys::IconImage image;
    // A negative choice means that no entry fits; it has to be tested before it is used as an
    // index.
    return chosen >= 0 && decodeIcoImage(bytes.data(), bytes.size(),
                                         entries[static_cast<std::size_t>(chosen)], image);
}

int dump(const std::string& path, std::ostream& out, std::ostream& err) {
    LoadReport report;
    if (!load(path, report, err))
        return kExitUnreadable;
    if (!loadedWhole(path, report, err))
        return kExitFindings;
    // The form comes from the load report, so the JSON can tell how the file was stored.
    writeBudgetJson(out, report.form);
    return kExitOk;
}

int convert(FileForm form, const std::string& in, const std::string& outPath, std::ostream& err) {
    LoadReport report;
    if (!load(in, report, err))
        return kExitUnreadable;
    if (!loadedWhole(in, report, err))
        return kExitFindings;
    // saveBudget takes no form, so the wanted one goes into the options. This is done after the
    // load, so that nothing the load puts there can replace it.
    options().compress = form == FileForm::compact;
    if (!saveBudget(outPath.c_str(), nullptr)) {
        err << "varnolt-cli: " << outPath << ": not written\n";
        return kExitFindings;
    }
    return kExitOk;
}

int importSource(FileForm form, const std::string& in, const std::string& outPath,
                 std::ostream& err) {
    // Binary mode hands the bytes to the parser without any change to line ends.
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        err << "varnolt-cli: " << in << ": cannot be read\n";
        return kExitUnreadable;
    }
    std::stringstream text;
    // An empty file sets the fail bit of text, but str() still returns an empty string, so the
    // stream state is not tested.
    text << file.rdbuf();
    // The source is built into a new budget, which must be in place before buildBudgetFromSource
    // adds to it.
    newBudget(false);
    const std::vector<SourceError> errors = buildBudgetFromSource(text.str());
    // Bad lines do not stop the import. With one unusable line among ten the budget is still
    // saved, and the exit code is kExitFindings.
    for (const SourceError& error : errors)
        err << "varnolt-cli: " << in << ":" << error.line << ": " << error.message << '\n';
    options().compress = form == FileForm::compact;
    if (!saveBudget(outPath.c_str(), nullptr)) {
        err << "varnolt-cli: " << outPath << ": not written\n";
        return kExitFindings;
    }
    return errors.empty() ? kExitOk : kExitFindings;
}

int check(const std::string& path, std::ostream& out, std::ostream& err) {
    LoadReport report;
    if (!load(path, report, err))
        return kExitUnreadable;
    // Findings are gathered from three places before any is written: the load, the checks of the
    // records, and the icon files on disk. The empty list can then choose between the "no
    // findings" line and the exit code.
    std::vector<std::string> findings;
    for (const LoadFinding& finding : report.findings)
        findings.push_back(describeFinding(finding));
    for (const std::string& finding : checkBudgetRecords())
        findings.push_back(finding);
    // The icon files lie outside the budget file, so the result can change with the machine and
    // its screen even when the budget does not.
    for (const BudgetRecord* record : budget().userIcons) {
        const auto& icon = static_cast<const UserIcon&>(*record);
        if (!iconLoads(icon))
            findings.push_back("user icon \"" + std::string(icon.path) +
                               "\": its icon file cannot be loaded; the program drops it");
    }
    for (const std::string& finding : findings)
        out << path << ": " << finding << '\n';
    if (findings.empty())
        out << path << ": no findings\n";
    return findings.empty() ? kExitOk : kExitFindings;
}

// A null problem prints the usage text alone. Everything goes to err, whereas the help command
// writes the same text to out as its normal result.
int usage(std::ostream& err, const char* problem) {
    if (problem)
        err << "varnolt-cli: " << problem << "\n";
    err << usageText();
    return kExitUsage;
}

} // namespace

// The order of the tests matters: a command handled by an early branch never reaches
// parseCommandLine. Each branch tests for empty args before reading args[0], so an empty command
// line falls through to that parser.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The exchange commands read their own options.
    if (!args.empty() && (args[0] == "export" || args[0] == "import-data")) {
        // The session is a local of the branch, so it lasts until the command has returned.
        CliSession session(err);
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        return args[0] == "export" ? runExport(rest, out, err) : runImportData(rest, out, err);
    }
    if (!args.empty() && (args[0] == "calendar" || args[0] == "mortgage")) {
        CliSession session(err);
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        return args[0] == "calendar" ? runCalendar(rest, out, err) : runMortgage(rest, out, err);
    }
    if (!args.empty() && args[0] == "chart")
        return runChart({args.begin() + 1, args.end()}, out, err);
    // No session is opened here because runCheques opens its own after parsing.
    if (!args.empty() && args[0] == "cheques")
        return runCheques({args.begin() + 1, args.end()}, out, err);
    if (!args.empty() && args[0] == "search") {
        SearchRequest search;
        std::string problem;
        // Options are parsed before the session is opened and the file loaded, so a mistyped
        // option is answered with the usage text even if the file is missing.
        if (!parseSearchRequest({args.begin() + 1, args.end()}, search, problem))
            return usage(err, problem.c_str());
        CliSession session(err);
        LoadReport report;
        if (!load(search.file, report, err))
            return kExitUnreadable;
        if (!loadedWhole(search.file, report, err))
            return kExitFindings;
        return runSearch(search, out, err);
    }
    CliRequest request;
    std::string problem;
    // The report kinds with options of their own are read by their own files.
    const bool ownReport = args.size() > 1 && args[0] == "report" && readsOwnOptions(args[1]);
    if (ownReport) {
        // Set by hand because parseCommandLine is skipped; the switch below needs it to reach the
        // report branch.
        request.command = CliRequest::report;
        if (!parseOwnReportRequest({args.begin() + 1, args.end()}, request.reportRequest, problem))
            return usage(err, problem.c_str());
    } else if (!parseCommandLine(args, request, problem)) {
        return usage(err, problem.c_str());
    }
    // Answered before a session is opened, since help touches no budget.
    if (request.command == CliRequest::help) {
        out << usageText();
        return kExitOk;
    }
    CliSession session(err);
    const std::vector<std::string>& files = request.files;
    // Anything but "compact", including no form given, means fixed.
    const FileForm form = request.form == "compact" ? FileForm::compact : FileForm::fixed;
    switch (request.command) {
    case CliRequest::dump:
        return dump(files[0], out, err);
    case CliRequest::check:
        return check(files[0], out, err);
    case CliRequest::convert:
        return convert(form, files[0], files[1], err);
    case CliRequest::import:
        return importSource(form, files[0], files[1], err);
    case CliRequest::daily:
        // Without --out the result replaces the input file.
        return runDaily(files[0], request.out.empty() ? files[0] : request.out, request.cancel,
                        session.prompts(), out, err);
    // What remains here is the report command, whose file name is in the report request and not in
    // files.
    default: {
        LoadReport report;
        if (!load(request.reportRequest.file, report, err))
            return kExitUnreadable;
        if (!loadedWhole(request.reportRequest.file, report, err))
            return kExitFindings;
        return printReport(request.reportRequest, out, err);
    }
    }
}
