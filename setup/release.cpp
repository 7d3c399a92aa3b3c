/*
 * Turns an installed tree into a release folder that readSetupIni and the installer can use. The
 * files are listed and ordered first; then one pass compresses each file, writes it, copies its
 * dates and adds its keys to the SETUP.INI text. That text is written last, after every file it
 * lists. The first problem ends the work and comes back as a message.
 */
#include "setup/release.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

#include "platform/core/files.h"
#include "setup/setup_ini.h"
#include "setup/setup_strings.h"
#include "setup/szdd.h"

namespace setup {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataFolder = "share";

bool writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    winsys::SafeFileWriter writer;
    return writer.create(path.c_str()) && writer.write(data, size) && writer.commit();
}

} // namespace

std::string makeRelease(const std::string& installed, const std::string& program,
                        const std::string& release, const std::string& version) {
    std::error_code error;
    std::vector<std::string> names;
    // The error-code forms do not throw; a failure ends the loop and is reported just after it.
    for (auto it = fs::recursive_directory_iterator(installed, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file())
            names.push_back(fs::relative(it->path(), installed).generic_string());
    }
    if (error)
        return "cannot list " + installed + ": " + error.message();
    // Sorting makes the numbering independent of the order the file system lists names in.
    std::sort(names.begin(), names.end());
    const auto first = std::find(names.begin(), names.end(), program);
    if (first == names.end())
        return "no " + program + " in " + installed;
    // Moves the program to the front and keeps the rest sorted: a, b, prog, z becomes prog, a, b,
    // z. Setup gives file 1 the program mode and points the menu entry at it.
    std::rotate(names.begin(), first, first + 1);

    std::string ini = "[" + std::string(setupString(kStringSetupCaption)) + "]\n";
    ini += "Version=" + version + "\n";
    std::set<std::string> shippedNames;
    int n = 0;
    for (const std::string& name : names) {
        ++n;
        const fs::path from = fs::path(installed) / name;
        std::vector<std::uint8_t> bytes;
        if (winsys::readWholeFile(from.c_str(), bytes) != winsys::ReadResult::ok)
            return "cannot read " + from.string();
        if (bytes.size() > std::numeric_limits<std::int32_t>::max())
            return from.string() + " is too large";
        const bool shared = name.starts_with(std::string(kDataFolder) + "/");
        // share/doc/x is listed as doc/x, since setup puts the data folder in front again.
        const std::string listed =
            shared ? name.substr(std::char_traits<char>::length(kDataFolder) + 1) : name;
        const std::string shipped = shippedName(listed);
        // Different files can meet here: share/a.txt and a.txs would both ship as a.tx_.
        if (!shippedNames.insert(shipped).second)
            return "two files would be shipped as " + shipped;
        // The last character goes to the compressor because the shipped name no longer has it.
        std::vector<std::uint8_t> compressed =
            compressSzdd(bytes.data(), bytes.size(), name.back());
        // A file that does not shrink is shipped as it is; the expander takes it unchanged.
        const std::vector<std::uint8_t>& out =
            compressed.size() < bytes.size() ? compressed : bytes;
        const fs::path to = fs::path(release) / shipped;
        if (!writeFile(to, out.data(), out.size()))
            return "cannot write " + to.string();
        struct stat info {};
        // Setup compares these dates with those of an installed copy to call it older, current or
        // newer.
        if (::stat(from.c_str(), &info) == 0) {
            const struct timespec times[2] = {info.st_atim, info.st_mtim};
            ::utimensat(AT_FDCWD, to.c_str(), times, 0);
        }

        const std::string number = std::to_string(n);
        // An empty file still needs a FileSize other than 0, which would end the list.
        ini += "FileSize" + number + "=" + std::to_string(bytes.empty() ? 1 : bytes.size()) + "\n";
        // For an empty file, 1 times 0 gives setup an installed size of 0; otherwise the
        // multiplier is 1 and FileSize is the real size.
        ini += "FileMult" + number + "=" + (bytes.empty() ? "0" : "1") + "\n";
        ini += "FileName" + number + "=" + listed + "\n";
        ini += "FileType" + number + "=" + (shared ? "SHARED" : "PROGRAM") + "\n";
        // File 1 needs no key because the reader fixes its mode, and files without an execute bit
        // take the default. The mode is written in octal, as it is read: 0750 becomes 750.
        if (n > 1 && (info.st_mode & 0111) != 0) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%o", info.st_mode & 0777);
            ini += "FileMode" + number + "=" + mode + "\n";
        }
    }
    const fs::path iniPath = fs::path(release) / "SETUP.INI";
    if (!writeFile(iniPath, reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()))
        return "cannot write " + iniPath.string();
    return {};
}

} // namespace setup
