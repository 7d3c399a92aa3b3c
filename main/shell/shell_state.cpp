#include "main/shell/shell_state.h"

ShellState& shell() {
    static ShellState state;
    return state;
}

void resetShell() {
    shell() = ShellState();
}

bool commandInstalled(int command) {
    return shell().commands.count(command) != 0;
}
