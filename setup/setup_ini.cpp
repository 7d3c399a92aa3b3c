/*
 * Turns the text of SETUP.INI into a list of files with sizes, places and modes, and holds the
 * naming rules shared by the release maker and the installer. A bad name does not stop the
 * reading; it sets a flag that the caller must check before using the list.
 */
#include "setup/setup_ini.h"

#include <charconv>

#include "platform/core/ini_file.h"
#include "setup/setup_strings.h"

namespace setup {

namespace {

constexpr std::size_t kVersionLimit = 9;
constexpr std::size_t kTypeLimit = 9;

// The leading decimal number of a value, as the profile functions read one; 0 without one.
std::uint32_t leadingNumber(std::string_view text, int base) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + at, text.data() + text.size(), value, base);
    (void)end;
    // Text after the digits is ignored, so "12abc" gives 12. A number too large for 32 bits gives
    // 0, which as a FileSize ends the list.
    return error == std::errc() ? value : 0;
}

} // namespace

std::uint64_t SetupIni::requiredSpace() const {
    std::uint64_t total = 0;
    for (const ReleaseFile& file : files)
        total += file.installedSize;
    return total;
}

// Works on the text alone, part by part: doc/a.txt passes, while doc/../x, /x and doc/ do not.
bool staysInside(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    std::size_t start = 0;
    // The <= lets a name ending in a slash produce one last empty part, which is then refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == ".." || (end == name.size() && (part.empty() || part == ".")))
            return false;
        start = end + 1;
    }
    return true;
}

std::string shippedName(std::string_view name) {
    std::string shipped(name);
    if (!shipped.empty())
        shipped.back() = '_';
    return shipped;
}

SetupIni readSetupIni(std::string_view text) {
    const winsys::IniFile ini = winsys::IniFile::parse(text);
    const std::string section = setupString(kStringSetupCaption);
    SetupIni setup;
    setup.version = ini.value(section, "Version").value_or("").substr(0, kVersionLimit);
    // Numbers must follow without a gap: with FileSize1 and FileSize3 only, the list ends after
    // one file.
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        const std::uint32_t size =
            leadingNumber(ini.value(section, "FileSize" + number).value_or(""), 10);
        if (size == 0)
            break;
        ReleaseFile file;
        const std::uint32_t mult =
            leadingNumber(ini.value(section, "FileMult" + number).value_or(""), 10);
        // Multiplied in 64 bits; a missing FileMult counts as 0 and makes the file's size 0.
        file.installedSize = std::uint64_t{size} * mult;
        file.name = ini.value(section, "FileName" + number).value_or("");
        file.shared =
            ini.value(section, "FileType" + number).value_or("").substr(0, kTypeLimit) == "SHARED";
        // The main program is always runnable; no file gets set-id or sticky bits from a release.
        if (n == 1)
            file.mode = kProgramMode;
        else if (const auto mode = ini.value(section, "FileMode" + number))
            file.mode = leadingNumber(*mode, 8) & 0777;
        // Only the first bad name is kept, for the message.
        if (!staysInside(file.name) && !setup.refused) {
            setup.refused = true;
            setup.badName = file.name;
        }
        setup.files.push_back(std::move(file));
    }
    return setup;
}

} // namespace setup
