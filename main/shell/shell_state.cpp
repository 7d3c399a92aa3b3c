/*
 * Hands out the program-wide shell state, resets it in place, and looks up installed commands.
 */
#include "main/shell/shell_state.h"

#include "main/document/program_state.h"

ShellState& shell() {
    return programPart<ShellState>();
}

void resetShell() {
    shell() = ShellState();
}

bool commandInstalled(int command) {
    return shell().commands.count(command) != 0;
}
