/*
 * Gives a command its surroundings: console prompts in place of message boxes, an empty document,
 * and the loading of a budget with its problems reported. A CliSession must exist before load is
 * called, since its constructor resets the program. Commands that write go through loadedWhole to
 * learn whether the loaded data is complete.
 */
#include "cli/session.h"

#include "main/document/program_state.h"

namespace {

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

} // namespace

int CliPrompts::messageBox(winsys::HWND, const char* text, const char*, winsys::UINT type) {
    const int answer = winsys::defaultButton(type);
    ++shown_;
    // Without an event stream the text goes to the error stream under the program's name.
    std::ostream& to = events_ ? *events_ : err_;
    to << (events_ ? "message " : "varnolt-cli: ") << (text ? text : "");
    if ((type & winsys::MB_TYPEMASK) != winsys::MB_OK)
        to << " (answered " << buttonName(answer) << ")";
    to << '\n';
    return answer;
}

namespace {

bool processEndsWithSession = false;

} // namespace

void endSessionsWithProcess() {
    processEndsWithSession = true;
}

CliSession::CliSession(std::ostream& err) {
    auto prompts = std::make_unique<CliPrompts>(err);
    // The raw pointer is taken before ownership moves to installPrompts, and stays usable while
    // this table is installed.
    prompts_ = prompts.get();
    previous_ = winsys::installPrompts(std::move(prompts));
    resetProgram();
    messages().loadDefault();
}

CliSession::~CliSession() {
    // The document is reset while the console prompts are still in place; the previous table
    // returns afterwards.
    if (!processEndsWithSession)
        resetProgram();
    winsys::installPrompts(std::move(previous_));
}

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

bool loadedWhole(const std::string& path, const LoadReport& report, std::ostream& err) {
    bool whole = true;
    for (const LoadFinding& finding : report.findings) {
        err << "varnolt-cli: " << path << ": " << describeFinding(finding) << '\n';
        // Once false, whole stays false, yet the loop continues so that every finding is listed.
        // Only outOfStorage makes the load incomplete.
        whole = whole && finding.kind != LoadFinding::outOfStorage;
    }
    if (!whole)
        err << "varnolt-cli: " << path << ": not loaded whole; nothing written\n";
    return whole;
}
