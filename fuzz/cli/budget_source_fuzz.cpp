// The budget source reader over any text: it must never crash or read out of bounds, and what
// it builds must save.
#include <cstdint>
#include <string>

#include "cli/budget_source.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    resetProgram();
    buildBudgetFromSource(std::string(reinterpret_cast<const char*>(data), size));
    encodeBudget(FileForm::fixed);
    return 0;
}
