#pragma once

// Installs File, "&Export..." and the four commands of the Import submenu into the frame. The
// shell calls it once at start-up.
void installExchangeCommands();
