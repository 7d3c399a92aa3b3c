/*
 * Turns the command line into a SetupOptions. Default source and target folders are stored first,
 * one pass over the arguments overwrites them, and the checks that need the final values run after
 * the loop. The first bad argument ends the pass with a message in error, so options may be half
 * filled when the result is false.
 */
#include "setup/setup_options.h"

#include <filesystem>
#include <string_view>

#include "platform/core/prompts.h"

namespace setup {

const char* const kSetupUsage =
    "usage: varnolt-setup [--batch] [--source DIR] [--target PREFIX] [--data DIR]\n"
    "                     [--answer yes|no|cancel]\n"
    "       varnolt-setup --write-menu [--target PREFIX] [--data DIR] [--root DIR]\n";

bool parseSetupOptions(int argc, char** argv, SetupOptions& options, std::string& error) {
    // When the current folder can't be read, current_path returns an empty path here instead of
    // throwing; without --source the check after the loop then rejects it.
    std::error_code ignored;
    options.places.source = std::filesystem::current_path(ignored).string();
    options.places.target = defaultTarget();
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Advances the loop's own i, so the value is never read as an option: "--target --batch"
        // makes "--batch" the target.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(argument) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (argument == "--batch") {
            options.batch = true;
        } else if (argument == "--write-menu") {
            options.writeMenu = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--source") {
            if (!value(options.places.source))
                return false;
        } else if (argument == "--target") {
            if (!value(options.places.target))
                return false;
        } else if (argument == "--data") {
            if (!value(options.places.data))
                return false;
        } else if (argument == "--root") {
            if (!value(options.root))
                return false;
        } else if (argument == "--answer") {
            std::string answer;
            if (!value(answer))
                return false;
            if (answer == "yes")
                options.answer = winsys::IDYES;
            else if (answer == "no")
                options.answer = winsys::IDNO;
            else if (answer == "cancel")
                options.answer = winsys::IDCANCEL;
            else {
                error = "--answer takes yes, no or cancel, not " + answer;
                return false;
            }
        } else {
            error = "unknown argument " + std::string(argument);
            return false;
        }
    }
    if (options.places.target.empty() || options.places.source.empty()) {
        error = "the source and the target must not be empty";
        return false;
    }
    // Derived only now because --target may come after other arguments. A target of /opt/v gives
    // /opt/v/share, and an explicitly empty --data ends up here too.
    if (options.places.data.empty())
        options.places.data = options.places.target + "/share";
    return true;
}

} // namespace setup
