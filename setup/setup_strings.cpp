/*
 * Holds the message texts of setup and fills in their placeholders. Callers pass a 1-based number;
 * formatSetupString fetches the text through setupString, so a number out of range gives an empty
 * result there too.
 */
#include "setup/setup_strings.h"

#include <array>

namespace setup {

namespace {

// The order is fixed: position k here is message k + 1 in the header's constants.
constexpr std::array<const char*, 18> kTexts = {
    "C:\\VARNOLT",
    "Directory %s does not exist.  Create it?",
    "Varnolt Setup",
    "Unable to create directory %s",
    "Installing Varnolt Version %s",
    "Copying file %s to %s",
    "%s version of %s already exists in %s.  Proceed with copy?",
    "File %s is in use by Windows.  Proceed with copy?",
    "A newer",
    "A current",
    "An older",
    "Unable to delete file %s",
    "Unable to create file %s",
    "Unable to Open file %s",
    "Timeout waiting for Program Manager to build new group",
    "Searching hard disk for %s ",
    "The installation of Varnolt for Windows is complete!",
    "Insufficient Disk Space to install Varnolt for Windows.\r\n  Space Required = %li\r\n  "
    "Space Available = %li",
};

} // namespace

const char* setupString(int n) {
    if (n < 1 || n > static_cast<int>(kTexts.size()))
        return "";
    return kTexts[static_cast<std::size_t>(n - 1)];
}

std::string formatSetupString(int n, std::initializer_list<std::string> arguments) {
    const std::string_view text = setupString(n);
    std::string out;
    auto next = arguments.begin();
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%') {
            // Skips any l, so "%li" is taken whole: with % at 0, end stops at 2 and the scan
            // resumes at 3. A % without s or i after it is copied as it stands.
            std::size_t end = at + 1;
            while (end < text.size() && text[end] == 'l')
                ++end;
            if (end < text.size() && (text[end] == 's' || text[end] == 'i')) {
                // With too few arguments the placeholder vanishes; surplus ones are ignored.
                // Inserted text isn't scanned again, so a % in a path survives.
                if (next != arguments.end())
                    out += *next++;
                at = end;
                continue;
            }
        }
        out += text[at];
    }
    return out;
}

} // namespace setup
