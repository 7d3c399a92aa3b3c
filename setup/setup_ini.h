#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// SETUP.INI, the list of files on a release: section "Varnolt Setup", for n = 1, 2, ... until
// FileSize<n> is missing or 0, the keys FileSize<n>, FileMult<n>, FileName<n>, FileType<n> and
// FileMode<n>, and the Version shown in the progress title.
namespace setup {

inline constexpr unsigned kProgramMode = 0755;
inline constexpr unsigned kDefaultMode = 0644;

struct ReleaseFile {
    // Relative to the target folder, or to the data folder when `shared`.
    std::string name;
    // FileSize × FileMult: the bytes the file occupies once installed.
    std::uint64_t installedSize = 0;
    bool shared = false;
    unsigned mode = kDefaultMode;
};

struct SetupIni {
    std::string version;
    std::vector<ReleaseFile> files;
    // Whether a FileName would leave its folder (absolute, "..", empty): setup then refuses
    // the whole release. `badName` is the first such name.
    bool refused = false;
    std::string badName;

    std::uint64_t requiredSpace() const;
};

SetupIni readSetupIni(std::string_view text);

// The name a file is shipped under: its last character replaced by "_".
std::string shippedName(std::string_view name);

// Whether `name` stays inside the folder it is relative to.
bool staysInside(std::string_view name);

} // namespace setup
