#pragma once

#include <string>

// The setup program's own message texts, numbered 1 to 18.
namespace setup {

inline constexpr int kStringDefaultTarget = 1;
inline constexpr int kStringCreateDirectory = 2;
inline constexpr int kStringSetupCaption = 3;
inline constexpr int kStringCannotCreateDirectory = 4;
inline constexpr int kStringProgressTitle = 5;
inline constexpr int kStringCopying = 6;
inline constexpr int kStringExistingCopy = 7;
inline constexpr int kStringNewer = 9;
inline constexpr int kStringCurrent = 10;
inline constexpr int kStringOlder = 11;
inline constexpr int kStringCannotCreateFile = 13;
inline constexpr int kStringCannotOpenFile = 14;
inline constexpr int kStringComplete = 17;
inline constexpr int kStringNoSpace = 18;

// Text n, or an empty text outside 1 to 18.
const char* setupString(int n);

// Text n with each "%s", "%i" and "%li" replaced by the next argument in turn.
std::string formatSetupString(int n, std::initializer_list<std::string> arguments);

} // namespace setup
