#pragma once

#include <string>
#include <vector>

// What is wrong with the records of the budget as loaded: ids that name nothing, ids used
// twice, names that should be unique and are not. Each finding is one line of text.
std::vector<std::string> checkBudgetRecords();
