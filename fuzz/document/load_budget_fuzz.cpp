// The budget loader over any bytes: it must never crash, hang or read out of bounds, and what
// it loads must save and load back to the same bytes. The compact form keeps everything; the
// fixed form drops the dates of memorized transactions and the days of category months, so it
// is held to that after its first save.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "main/document/budget_check.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"
#include "platform/core/quiet_prompts.h"

namespace {

const bool kQuiet = [] {
    winsys::installPrompts(winsys::makeQuietPrompts({1995, 3, 16}));
    return true;
}();

// Saves the budget in `form`, loads what was saved, and answers whether saving again gives
// the same bytes.
bool savesBackTheSame(FileForm form) {
    const std::vector<std::uint8_t> saved = encodeBudget(form);
    resetProgram();
    loadBudget(saved.data(), saved.size(), LoadOptions{false});
    return encodeBudget(form) == saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetProgram();
    loadBudget(data, size, LoadOptions{false});
    checkBudgetRecords();
    if (!savesBackTheSame(FileForm::compact))
        std::abort();
    savesBackTheSame(FileForm::fixed);
    if (!savesBackTheSame(FileForm::fixed))
        std::abort();
    return 0;
}
