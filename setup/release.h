#pragma once

#include <string>

// Makes a release folder from an installed tree: SETUP.INI listing every file, and each file
// shipped compressed under its name with the last character replaced by "_".
namespace setup {

// `installed` is a prefix as `cmake --install` fills it; `program` (relative to it) becomes
// FileName1. Files under share/ are listed as SHARED, relative to the data folder. Returns an
// empty text when done, else what went wrong.
std::string makeRelease(const std::string& installed, const std::string& program,
                        const std::string& release, const std::string& version);

} // namespace setup
