// varnolt-setup: installs the release folder it is started from (or --source) into a prefix,
// with its dialogs or, with --batch, without questions.
#include <cstdio>

#include "setup/batch_display.h"
#include "setup/menu_files.h"
#include "setup/setup_options.h"
#include "setup/setup_window.h"

namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitEndedEarly = 1;
constexpr int kExitUsage = 64;

} // namespace

int main(int argc, char** argv) {
    setup::SetupOptions options;
    std::string error;
    if (!setup::parseSetupOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "varnolt-setup: %s\n%s", error.c_str(), setup::kSetupUsage);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(setup::kSetupUsage, stdout);
        return kExitCompleted;
    }
    if (options.writeMenu) {
        std::string failed;
        if (!setup::writeMenuFiles(options.places.data, options.places.target + "/bin/varnolt",
                                   failed, options.root)) {
            std::fprintf(stderr, "varnolt-setup: cannot write %s\n", failed.c_str());
            return kExitEndedEarly;
        }
        // A package's caches are built where it is installed, never in its staging folder.
        if (options.root.empty())
            setup::updateDesktopDatabases(options.places.data);
        return kExitCompleted;
    }
    setup::SetupOutcome outcome;
    if (options.batch) {
        setup::BatchDisplay display(options.answer);
        outcome = setup::runInstallation(options.places, display);
    } else {
        outcome = setup::runSetupWindow(options.places);
    }
    return outcome == setup::SetupOutcome::completed ? kExitCompleted : kExitEndedEarly;
}
