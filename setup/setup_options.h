#pragma once

#include <string>

#include "setup/installer.h"

// The command line of varnolt-setup. Kept apart so that it can move onto the project's option
// library with the other programs.
namespace setup {

struct SetupOptions {
    bool batch = false;
    // Writes only the menu entries and the MIME package (used when a package is staged).
    bool writeMenu = false;
    bool help = false;
    SetupPlaces places;
    // The answer to every question in batch mode: IDYES, IDNO or IDCANCEL.
    int answer = 6;
    // A folder the menu files are written below, as DESTDIR.
    std::string root;
};

// Fills `options` with the defaults and the arguments; false with `error` on a usage error.
bool parseSetupOptions(int argc, char** argv, SetupOptions& options, std::string& error);

extern const char* const kSetupUsage;

} // namespace setup
