#pragma once

#include "setup/installer.h"

namespace setup {

// Setup with its window: the blue main window with its title, the directory prompt, the
// questions as message boxes and the progress dialog with its gauge.
SetupOutcome runSetupWindow(const SetupPlaces& proposed);

} // namespace setup
