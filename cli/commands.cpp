#include "cli/commands.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/budget_json.h"
#include "cli/budget_source.h"
#include "cli/calendar_command.h"
#include "cli/mortgage_command.h"
#include "cli/report_command.h"
#include "main/document/budget_check.h"
#include "main/document/budget_file.h"
#include "main/document/ico_reader.h"
#include "main/document/program_state.h"
#include "main/document/user_icon.h"
#include "main/document/user_icons.h"
#include "platform/core/files.h"
#include "platform/core/prompts.h"

namespace {

constexpr const char* kUsage =
    "usage: varnolt-cli dump FILE\n"
    "       varnolt-cli convert --form fixed|compact IN OUT\n"
    "       varnolt-cli check FILE\n"
    "       varnolt-cli import [--form fixed|compact] SOURCE OUT\n"
    "       varnolt-cli report accounts FILE [--pdf OUT]\n"
    "       varnolt-cli report transactions FILE [--from DATE] [--to DATE] [--income]\n"
    "                   [--detail] [--by category|account] [--select NAME] [--title TEXT]\n"
    "                   [--pdf OUT]\n"
    "       varnolt-cli mortgage --rate R --principal P [--payments-per-year N] --years Y\n"
    "                   [--schedule]\n"
    "       varnolt-cli calendar FILE --month YYYY-MM\n"
    "\n"
    "  dump     writes the whole budget as JSON on standard output\n"
    "  convert  loads IN and saves it as OUT in the form given\n"
    "  check    lists what is wrong with the file; exit 0 when clean, 1 with findings,\n"
    "           2 when it cannot be read\n"
    "  import   builds a budget from a readable budget source (see samples/) and saves it\n"
    "           as OUT; exit 1 when lines of the source could not be used\n"
    "  report   writes the account balance report or the transaction report as text (or\n"
    "           prints it to the PDF file OUT); dates are YYYY-MM-DD, by default this month\n"
    "           up to today; a transaction report lists expenses by account in summary form\n"
    "           unless --income, --detail or --by category say otherwise\n"
    "  mortgage the mortgage calculator's payment (and payment schedule) of a loan\n"
    "  calendar the month's grid with the days future transactions fall due, and the list\n"
    "           of them\n";

const char* buttonName(int answer) {
    switch (answer) {
    case winsys::IDYES:
        return "Yes";
    case winsys::IDNO:
        return "No";
    case winsys::IDCANCEL:
        return "Cancel";
    default:
        return "OK";
    }
}

// Every box goes to the error stream. A question takes the answer that carries out what the
// command line asked for without touching anything else: the box's default button, which for
// the save of a budget without transactions is Yes (the output file was named by the user).
class CliPrompts final : public winsys::PromptTable {
public:
    explicit CliPrompts(std::ostream& err) : err_(err) {}
    int messageBox(winsys::HWND, const char* text, const char*, winsys::UINT type) override {
        const int answer = winsys::defaultButton(type);
        err_ << "varnolt-cli: " << (text ? text : "");
        if ((type & winsys::MB_TYPEMASK) != winsys::MB_OK)
            err_ << " (answered " << buttonName(answer) << ")";
        err_ << '\n';
        return answer;
    }
    void messageBeep(winsys::UINT) override {}
    winsys::LocalTime now() override { return winsys::systemLocalTime(); }
    void setWaitCursor(bool) override {}
    std::unique_ptr<winsys::Progress> beginProgress(const winsys::ProgressRequest&) override {
        return nullptr;
    }

private:
    std::ostream& err_;
};

// Installs the console table and a fresh document for one command, and puts both back.
class CliSession {
public:
    explicit CliSession(std::ostream& err)
        : previous_(winsys::installPrompts(std::make_unique<CliPrompts>(err))) {
        resetProgram();
        messages().loadDefault();
    }
    ~CliSession() {
        resetProgram();
        winsys::installPrompts(std::move(previous_));
    }
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

private:
    std::unique_ptr<winsys::PromptTable> previous_;
};

// Loads `path` as the Open command does, keeping user icons whose files are elsewhere.
bool load(const std::string& path, LoadReport& report, std::ostream& err) {
    switch (openBudget(path.c_str(), LoadOptions{false}, &report)) {
    case OpenResult::loaded:
        return true;
    case OpenResult::missing:
        err << "varnolt-cli: " << path << ": no such file\n";
        return false;
    default:
        err << "varnolt-cli: " << path << ": cannot be read\n";
        return false;
    }
}

// Whether the program could show the icon of `icon` (it drops the record at load otherwise).
bool iconLoads(const UserIcon& icon) {
    std::vector<std::uint8_t> bytes;
    std::vector<IcoEntry> entries;
    if (winsys::readWholeFile(icon.path, bytes, kMaxIconFileBytes) != winsys::ReadResult::ok ||
        !readIcoDirectory(bytes.data(), bytes.size(), entries))
        return false;
    const int chosen = chooseIcoEntry(entries, displayColors(winsys::screenColorBits()));
    winsys::IconImage image;
    return chosen >= 0 && decodeIcoImage(bytes.data(), bytes.size(),
                                         entries[static_cast<std::size_t>(chosen)], image);
}

int dump(const std::string& path, std::ostream& out, std::ostream& err) {
    LoadReport report;
    if (!load(path, report, err))
        return kExitUnreadable;
    for (const LoadFinding& finding : report.findings)
        err << "varnolt-cli: " << path << ": " << describeFinding(finding) << '\n';
    writeBudgetJson(out, report.form);
    return kExitOk;
}

int convert(FileForm form, const std::string& in, const std::string& outPath, std::ostream& err) {
    LoadReport report;
    if (!load(in, report, err))
        return kExitUnreadable;
    for (const LoadFinding& finding : report.findings)
        err << "varnolt-cli: " << in << ": " << describeFinding(finding) << '\n';
    options().compress = form == FileForm::compact;
    if (!saveBudget(outPath.c_str(), nullptr)) {
        err << "varnolt-cli: " << outPath << ": not written\n";
        return kExitFindings;
    }
    return kExitOk;
}

int importSource(FileForm form, const std::string& in, const std::string& outPath,
                 std::ostream& err) {
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        err << "varnolt-cli: " << in << ": cannot be read\n";
        return kExitUnreadable;
    }
    std::stringstream text;
    text << file.rdbuf();
    newBudget(false);
    const std::vector<SourceError> errors = buildBudgetFromSource(text.str());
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
    std::vector<std::string> findings;
    for (const LoadFinding& finding : report.findings)
        findings.push_back(describeFinding(finding));
    for (const std::string& finding : checkBudgetRecords())
        findings.push_back(finding);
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

int usage(std::ostream& err, const char* problem) {
    if (problem)
        err << "varnolt-cli: " << problem << "\n";
    err << kUsage;
    return kExitUsage;
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return usage(err, "no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return kExitOk;
    }
    CliSession session(err);
    if (command == "dump" || command == "check") {
        if (args.size() != 2)
            return usage(err, (command + " takes one file").c_str());
        return command == "dump" ? dump(args[1], out, err) : check(args[1], out, err);
    }
    if (command == "convert" || command == "import") {
        std::vector<std::string> files;
        std::string form;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--form" && i + 1 < args.size())
                form = args[++i];
            else if (args[i].rfind("--form=", 0) == 0)
                form = args[i].substr(7);
            else
                files.push_back(args[i]);
        }
        if (command == "import" && form.empty())
            form = "fixed";
        if (form != "fixed" && form != "compact")
            return usage(err, (command + " needs --form fixed or --form compact").c_str());
        if (files.size() != 2)
            return usage(err, (command + " takes IN and OUT").c_str());
        if (command == "import")
            return importSource(form == "compact" ? FileForm::compact : FileForm::fixed, files[0],
                                files[1], err);
        return convert(form == "compact" ? FileForm::compact : FileForm::fixed, files[0], files[1],
                       err);
    }
    if (command == "report") {
        ReportRequest request;
        std::string problem;
        if (!parseReportRequest({args.begin() + 1, args.end()}, request, problem))
            return usage(err, problem.c_str());
        LoadReport report;
        if (!load(request.file, report, err))
            return kExitUnreadable;
        for (const LoadFinding& finding : report.findings)
            err << "varnolt-cli: " << request.file << ": " << describeFinding(finding) << '\n';
        return printReport(request, out, err);
    }
    if (command == "calendar")
        return runCalendar({args.begin() + 1, args.end()}, out, err);
    if (command == "mortgage")
        return runMortgage({args.begin() + 1, args.end()}, out, err);
    return usage(err, ("unknown command " + command).c_str());
}
