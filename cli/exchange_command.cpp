/*
 * Runs the two exchange commands from argument check to exit code. Each one splits and checks its
 * arguments before touching a file, then loadBudgetFile replaces the process-wide budget that the
 * rest works on. Export encodes the transactions of that budget into a byte block and writes it;
 * import feeds IN through one of several readers into the budget and saves it to OUT. The import
 * is steered through shared state as well as parameters: options(), dialogs() and the installed
 * prompt table must be set before a reader runs.
 */
#include "cli/exchange_command.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "cli/budget_source.h"
#include "cli/commands.h"
#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/exchange/export_file.h"
#include "main/exchange/import_session.h"
#include "main/exchange/qif_reader.h"
#include "platform/core/files.h"
#include "platform/core/profile.h"
#include "platform/core/prompts.h"

namespace {

// Arguments as "--name VALUE" or "--name=VALUE"; the rest in order. False when an option
// lacks its value or is not one of `known`.
bool splitArguments(const std::vector<std::string>& args, const std::vector<std::string>& known,
                    std::map<std::string, std::string>& values, std::vector<std::string>& rest,
                    std::string& problem) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only a leading "--" marks an option, so "-x" counts as a file name.
        if (arg.rfind("--", 0) != 0) {
            rest.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        // For "--from=2024-01-05" the equals sign is at 6, so substr(2, 4) gives "from"; without
        // one the name runs to the end.
        const std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            problem = "unknown option " + arg;
            return false;
        }
        if (equals != std::string::npos) {
            // A repeated option overwrites the earlier value, so the last one wins. "--name="
            // gives an empty value, which still counts as present.
            values[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even if it begins with "--", and the
            // increment keeps the loop from reading it again.
            values[name] = args[++i];
        } else {
            problem = arg + " needs a value";
            return false;
        }
    }
    return true;
}

int usage(std::ostream& err, const std::string& problem) {
    // The usage text starts with seven spaces; skipping six leaves one after "usage:", which is
    // itself six characters long, so the first line stays aligned with the others.
    err << "varnolt-cli: " << problem << "\nusage:" << (kExchangeUsage + 6);
    return kExitUsage;
}

// Checks only the length and the two dashes; whether the other characters form a date is left to
// readQifDate. The shape test keeps out other notations that reader may take.
bool isoDate(const std::string& text, Date& date) {
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && readQifDate(text, 0, date);
}

// Messages go to the error stream as "varnolt-cli: IN: text"; the questions that reach it
// (not those of the import, which are answered by the options) take their default button.
class ImportPrompts final : public winsys::PromptTable {
public:
    ImportPrompts(std::ostream& err, std::string source) : err_(err), source_(std::move(source)) {}
    int messageBox(winsys::HWND, const char* text, const char*, winsys::UINT type) override {
        err_ << "varnolt-cli: " << source_ << ": " << (text ? text : "") << '\n';
        // Nobody is there to press a button, so the answer is derived from the box type alone.
        return winsys::defaultButton(type);
    }
    void messageBeep(winsys::UINT) override {}
    winsys::LocalTime now() override { return winsys::systemLocalTime(); }
    void setWaitCursor(bool) override {}
    std::unique_ptr<winsys::Progress> beginProgress(const winsys::ProgressRequest&) override {
        return nullptr;
    }

private:
    std::ostream& err_;
    std::string source_;
};

// Puts its prompt table in force for its lifetime.
class ScopedPrompts {
public:
    // installPrompts hands back the table it replaces. Holding that here keeps it alive until the
    // destructor reinstates it, also on an early return.
    explicit ScopedPrompts(std::unique_ptr<winsys::PromptTable> table)
        : previous_(winsys::installPrompts(std::move(table))) {}
    ~ScopedPrompts() { winsys::installPrompts(std::move(previous_)); }
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;

private:
    std::unique_ptr<winsys::PromptTable> previous_;
};

// Loads `path` into the budget; an empty file is an empty budget. False when it cannot be read.
bool loadBudgetFile(const std::string& path, FileForm& form, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    if (winsys::readWholeFile(path.c_str(), bytes) != winsys::ReadResult::ok) {
        err << "varnolt-cli: " << path << ": cannot be read\n";
        return false;
    }
    // The old budget is dropped only once the file has proved readable. Resetting before the empty
    // check is what makes an empty file an empty budget, in fixed form.
    newBudget(false);
    form = FileForm::fixed;
    if (bytes.empty())
        return true;
    LoadReport report;
    if (openBudget(path.c_str(), LoadOptions{false}, &report) != OpenResult::loaded) {
        err << "varnolt-cli: " << path << ": cannot be read\n";
        return false;
    }
    // Findings are reported but do not fail the load; the command goes on with what was loaded.
    for (const LoadFinding& finding : report.findings)
        err << "varnolt-cli: " << path << ": " << describeFinding(finding) << '\n';
    form = report.form;
    return true;
}

// The file is complete only if commit succeeds, so its result is the result of the whole write. A
// failed write is abandoned and never committed.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    winsys::SafeFileWriter writer;
    if (!writer.create(path.c_str()))
        return false;
    if (!writer.write(bytes.data(), bytes.size())) {
        writer.abandon();
        return false;
    }
    return writer.commit();
}

} // namespace

int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> values;
    std::vector<std::string> files;
    std::string problem;
    if (!splitArguments(args, {"from", "to"}, values, files, problem))
        return usage(err, problem);
    if (files.size() != 2)
        return usage(err, "export takes FILE and OUT");
    Date from;
    // Without --to the export ends today, while `from` keeps the value of a default-built Date as
    // its lower bound.
    Date to = today();
    if (values.count("from") && !isoDate(values["from"], from))
        return usage(err, "not a date (YYYY-MM-DD): " + values["from"]);
    if (values.count("to") && !isoDate(values["to"], to))
        return usage(err, "not a date (YYYY-MM-DD): " + values["to"]);
    FileForm form = FileForm::fixed;
    if (!loadBudgetFile(files[0], form, err))
        return kExitUnreadable;
    int written = 0;
    // encodeExport also sets `written`, the count reported at the end. The block is complete in
    // memory before OUT is created.
    const std::vector<std::uint8_t> bytes = encodeExport(budget().transactions, from, to, written);
    if (!writeFile(files[1], bytes)) {
        err << "varnolt-cli: " << files[1] << ": not written\n";
        return kExitFindings;
    }
    out << written << " transactions exported\n";
    return kExitOk;
}

int runImportData(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> values;
    std::vector<std::string> files;
    std::string problem;
    if (!splitArguments(args, {"format", "account", "duplicates", "unknown", "form"}, values, files,
                        problem))
        return usage(err, problem);
    // A missing --format yields an empty string here, which matches none of the names and is
    // refused by the same test.
    const std::string format = values["format"];
    if (format != "export" && format != "text" && format != "clipboard" && format != "qif" &&
        format != "source")
        return usage(err, "import-data needs --format export, text, clipboard, qif or source");
    if (files.size() != 3)
        return usage(err, "import-data takes IN, BUDGET and OUT");
    // These map the option words to the message box buttons they stand for. "add" has no button,
    // so it maps to 0 and takes effect through allowDups instead.
    const std::map<std::string, int> duplicateAnswers{
        {"skip", winsys::IDNO}, {"add", 0}, {"stop", winsys::IDCANCEL}};
    const std::map<std::string, int> unknownAnswers{
        {"create", winsys::IDYES}, {"skip", winsys::IDNO}, {"stop", winsys::IDCANCEL}};
    const std::string duplicates = values.count("duplicates") ? values["duplicates"] : "skip";
    const std::string unknown = values.count("unknown") ? values["unknown"] : "create";
    if (!duplicateAnswers.count(duplicates))
        return usage(err, "--duplicates takes skip, add or stop");
    if (!unknownAnswers.count(unknown))
        return usage(err, "--unknown takes create, skip or stop");
    if (values.count("form") && values["form"] != "fixed" && values["form"] != "compact")
        return usage(err, "--form takes fixed or compact");
    if (values.count("account") && format != "qif")
        return usage(err, "--account goes with --format qif");
    // IN is read before the budget is loaded, so an unreadable IN ends the command with the
    // current budget untouched.
    const std::string& in = files[0];

    std::vector<std::uint8_t> input;
    if (winsys::readWholeFile(in.c_str(), input) != winsys::ReadResult::ok) {
        err << "varnolt-cli: " << in << ": cannot be read\n";
        return kExitUnreadable;
    }
    FileForm form = FileForm::fixed;
    if (!loadBudgetFile(files[1], form, err))
        return kExitUnreadable;
    // The budget's own file is never written: no backup copy, no automatic save.
    options().createBackup = false;
    // Must be set before a reader runs. The source format sets it again below, from the user's
    // profile too.
    options().allowDups = duplicates == "add";
    ImportAnswers answers;
    answers.duplicate = duplicateAnswers.at(duplicates);
    answers.unknownName = unknownAnswers.at(unknown);
    // The account and category dialogs answer OK with their opening values.
    dialogs().editRecord = [](winsys::HWND, const char*, BudgetRecord& record) {
        // Only a kind still at 0 is filled in, so a kind the import has already set is kept. The
        // same holds for categories, which become expenses.
        if (auto* account = dynamic_cast<Account*>(&record); account && account->kind == 0)
            account->kind = Account::kBank;
        if (auto* category = dynamic_cast<Category*>(&record); category && category->kind == 0)
            category->kind = CategoryBase::kExpense;
        // The nonzero result stands for OK, so the record is accepted as it is.
        return 1;
    };

    ImportTally tally;
    {
        // Lives only for this block: the former prompts are back before the budget is saved.
        ScopedPrompts scoped(std::make_unique<ImportPrompts>(err, in));
        const char* text = reinterpret_cast<const char*>(input.data());
        if (format == "source") {
            // As the dialogs add them, with the user's own switches.
            auto switchOn = [](const char* key) {
                // The buffer holds seven characters and the end mark. A key that is absent reads
                // as "NO", and only the exact text "YES" turns a switch on.
                char value[8] = {};
                winsys::GetProfileString("Varnolt", key, "NO", value, sizeof value);
                return std::string(value) == "YES";
            };
            // Either side can allow duplicates: with ALLOWDUPS=YES in the profile, --duplicates
            // skip does not turn them off. `answers` is not used for this format.
            options().allowDups = switchOn("ALLOWDUPS") || duplicates == "add";
            options().warnBudget = switchOn("WARNBUDGET");
            const SourceAddition addition =
                addTransactionsFromSource(std::string(input.begin(), input.end()));
            for (const SourceError& error : addition.errors)
                err << "varnolt-cli: " << in << ": line " << error.line << ": " << error.message
                    << '\n';
            tally.added = addition.added;
            // Each error counts as one record not imported, so a single bad line is enough for
            // kExitFindings at the end.
            tally.notImported = static_cast<int>(addition.errors.size());
        } else if (format == "export") {
            tally = importExportFile(input.data(), input.size(), answers);
        } else if (format == "text" || format == "clipboard") {
            // Clipboard text is split at tabs and has no file name to pass on; a text file passes
            // separator 0 and its path.
            tally = importDelimitedText(text, input.size(), format == "text" ? 0 : '\t',
                                        format == "text" ? in.c_str() : nullptr, answers);
        } else {
            // Stays 0 when no --account is given. Otherwise the session looks the name up, cut to
            // kImportNameLength, under the same answers as the import itself.
            std::int16_t chosen = 0;
            if (values.count("account")) {
                ImportSession session(answers);
                if (session.account(0, values["account"].substr(0, kImportNameLength), chosen) !=
                    ImportSession::Lookup::found) {
                    err << "varnolt-cli: " << in << ": the account " << values["account"]
                        << " was not created\n";
                    // Leaves before importQif and saveBudget, so OUT is not written.
                    return kExitUnreadable;
                }
            }
            tally = importQif(text, input.size(), chosen, in.c_str(), answers);
        }
    }
    // A refused import saves nothing, unlike one that stopped part way, which is still saved
    // below.
    if (tally.refused)
        return kExitUnreadable;
    // Without --form the budget keeps the form it was loaded in; an empty BUDGET file therefore
    // gives a fixed one.
    const FileForm outForm =
        values.count("form") ? (values["form"] == "compact" ? FileForm::compact : FileForm::fixed)
                             : form;
    options().compress = outForm == FileForm::compact;
    if (!saveBudget(files[2].c_str(), nullptr)) {
        err << "varnolt-cli: " << files[2] << ": not written\n";
        return kExitFindings;
    }
    out << in << ": " << tally.added << " added, " << tally.duplicatesSkipped
        << " duplicates skipped, " << tally.notImported << " not imported"
        << (tally.stopped ? ", stopped" : "") << '\n';
    // OUT has been saved by now, whatever the code. With 10 added and 2 not imported the result is
    // kExitFindings; with 10 added and 3 duplicates skipped it is kExitOk.
    return tally.notImported || tally.stopped ? kExitFindings : kExitOk;
}
