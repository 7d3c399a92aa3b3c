#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/types.h"

// The profile functions over WIN.INI, with the semantics the program was written for:
// section and key names compare without regard to case, values are taken as they stand
// (backslashes and quotes kept, surrounding blanks trimmed), a missing file reads as empty.
//
// WIN.INI is $VARNOLT_WININI when set, else $XDG_CONFIG_HOME/varnolt/WIN.INI
// (~/.config/varnolt/WIN.INI). Where the "intl" section lacks a key, the value is derived
// from the user's locale (see intl.h).
namespace winsys {

// Copies the value of `key` in `section` (or `def` when there is none) into `out`, cut to
// size - 1 characters, and returns the number of characters copied. With `key` null, copies
// the section's key names, each ended by a NUL and the list by a second NUL.
int GetProfileString(const char* section, const char* key, const char* def, char* out, int size);

// The leading decimal number of the value, 0 when it has none; `def` when the key is missing.
UINT GetProfileInt(const char* section, const char* key, int def);

// Sets `key` in `section` to `value`, keeping every other line of the file. A null value
// removes the key, a null key removes the section. Returns FALSE when the file could not be
// written.
BOOL WriteProfileString(const char* section, const char* key, const char* value);

// The file the profile functions use.
std::string profilePath();

// Answers for a section where WIN.INI has no value (or, for the key list, no keys): fills
// `entries` with the section's keys and values in order and returns true when it knows the
// section. The window system installs one for "windows" and "devices" that reports the
// system's printers.
using ProfileSectionSource = bool (*)(const char* section,
                                      std::vector<std::pair<std::string, std::string>>& entries);
void setProfileSectionSource(ProfileSectionSource source);

} // namespace winsys
