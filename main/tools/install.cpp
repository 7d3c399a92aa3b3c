#include "main/tools/install.h"

#include "main/shell/shell_state.h"
#include "main/tools/mortgage_window.h"

namespace {

constexpr int kMortgageCalculatorCommand = 75;

} // namespace

void installTools() {
    auto& commands = shell().commands;
    commands[kMortgageCalculatorCommand] = [](FrameWindow&, int) { toggleMortgageCalculator(); };
}
