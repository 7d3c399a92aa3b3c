/*
 * Detects when two running copies have the same budget open. A small text mark beside the budget
 * names its holder. confirmOpenHeldBudget must run before holdBudget, because holdBudget truncates
 * whatever mark it finds and the other holder would go unnoticed. program().heldBudget remembers
 * which mark is ours to remove at the next change.
 */
#include "main/document/budget_lock.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "main/document/program_state.h"
#include "platform/core/prompts.h"

namespace {

constexpr const char* kHeldQuestion =
    "%s is open in another Varnolt (on %s, process %s).  Changes saved there and here will "
    "overwrite each other.  Open it anyway?";

std::string thisHost() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

bool processAlive(long process) {
    // Signal 0 delivers nothing and only tests for existence; EPERM still means the process is
    // there, under another user. Numbers below 1 are excluded because kill would address process
    // groups.
    return process > 0 && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

std::optional<BudgetHolder> readHolder(const std::string& lockPath) {
    std::ifstream in(lockPath);
    BudgetHolder holder;
    // A missing, empty or half-written mark reads as no holder.
    if (!(in >> holder.host >> holder.process))
        return std::nullopt;
    return holder;
}

} // namespace

std::string budgetLockPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "/home/plan" gives "/home/.plan.varnolt-lock"; a bare "plan" stays relative.
    return folder + "." + name + ".varnolt-lock";
}

std::optional<BudgetHolder> otherBudgetHolder(const std::string& path) {
    std::optional<BudgetHolder> holder = readHolder(budgetLockPath(path));
    if (!holder)
        return std::nullopt;
    // A process number can be tested only on its own computer, so a mark from another host counts
    // even if its process has ended.
    if (holder->host == thisHost() &&
        (holder->process == static_cast<long>(::getpid()) || !processAlive(holder->process)))
        return std::nullopt;
    return holder;
}

bool confirmOpenHeldBudget(const std::string& path) {
    const std::optional<BudgetHolder> holder = otherBudgetHolder(path);
    if (!holder)
        return true;
    const std::string process = std::to_string(holder->process);
    const std::string text =
        formatMessage(kHeldQuestion, {path.c_str(), holder->host.c_str(), process.c_str()});
    return showText(text, winsys::MB_YESNO | winsys::MB_ICONEXCLAMATION | winsys::MB_DEFBUTTON2) ==
           winsys::IDYES;
}

void holdBudget(const std::string& path) {
    std::string& held = program().heldBudget;
    if (held == path)
        return;
    if (!held.empty()) {
        // Only our own mark goes: another program may have taken the budget since.
        const std::string lockPath = budgetLockPath(held);
        const std::optional<BudgetHolder> holder = readHolder(lockPath);
        if (holder && holder->host == thisHost() &&
            holder->process == static_cast<long>(::getpid()))
            ::unlink(lockPath.c_str());
    }
    held = path;
    if (path.empty())
        return;
    std::ofstream out(budgetLockPath(path), std::ios::trunc);
    out << thisHost() << ' ' << ::getpid() << '\n';
}
