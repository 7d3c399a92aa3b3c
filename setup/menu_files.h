#pragma once

#include <string>

// What a Linux desktop expects in place of a program group and a WIN.INI association: two
// desktop entries and a MIME package declaring the budget file type.
namespace setup {

inline constexpr const char* kBudgetMimeType = "application/x-varnolt-budget";
inline constexpr const char* kMainEntryName = "varnolt.desktop";
inline constexpr const char* kReadMeEntryName = "varnolt-readme.desktop";
inline constexpr const char* kMimePackageName = "varnolt.xml";
// Where the Read Me entry finds the README, relative to the data folder.
inline constexpr const char* kReadMeFile = "doc/varnolt/README.md";

std::string mainDesktopEntry(const std::string& program);
std::string readMeDesktopEntry(const std::string& readMe);
std::string mimePackage();

// Writes the three files under `data` (applications/, mime/packages/), below `root` when a
// package is being staged; false and the path that failed in `failed` when one could not be
// written.
bool writeMenuFiles(const std::string& data, const std::string& program, std::string& failed,
                    const std::string& root = {});

// Brings the desktop's MIME and desktop-entry caches up to date when their tools are present.
void updateDesktopDatabases(const std::string& data);

} // namespace setup
