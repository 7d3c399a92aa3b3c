#pragma once

#include <optional>
#include <string>

// The mark a running Varnolt leaves beside the budget it has open: a small file named after the
// budget (".NAME.varnolt-lock") that says which computer and process hold it. Another Varnolt
// that opens the same budget warns the user; a mark whose process is gone counts for nothing.

struct BudgetHolder {
    std::string host;
    long process = 0;
};

// The lock file of the budget at `path`.
std::string budgetLockPath(const std::string& path);

// Who else holds the budget at `path` open: a process of another computer, or a live process
// of this one other than this program. Nothing when no one does.
std::optional<BudgetHolder> otherBudgetHolder(const std::string& path);

// Asks the user whether to open the budget at `path` that another Varnolt holds open; true
// when no one else holds it or the user answers Yes.
bool confirmOpenHeldBudget(const std::string& path);

// Marks the budget at `path` as held by this program, clearing the mark of the budget held
// before (an empty path just clears it). The mark is best effort: a folder that cannot be
// written keeps none.
void holdBudget(const std::string& path);
