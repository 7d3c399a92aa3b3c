#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "classlib/values/regional_settings.h"
#include "platform/core/profile.h"

// Shared by the value types' fuzz targets. They pick the regional settings from the input's first
// byte. They write them to a WIN.INI of their own (never the user's) and read them again only when
// they change, so that most runs cost no file access.
namespace fuzzsupport {

// A broken promise ends the run, so that the fuzzer keeps the input.
inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline void useOwnWinIni() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("varnolt-fuzz-values-" + std::to_string(::getpid()) + ".ini"))
                                        .string();
    setenv("VARNOLT_WININI", path.c_str(), 1);
    std::atexit([] { std::filesystem::remove(path); });
}

inline void useSettings(int picture, int currencyDigits, char decimal) {
    static const bool ownWinIni = (useOwnWinIni(), true);
    static int current = -1;
    const int wanted = (picture * 4 + currencyDigits) * 256 + static_cast<unsigned char>(decimal);
    if (!ownWinIni || wanted == current) {
        return;
    }
    current = wanted;
    const std::string digits = std::to_string(currencyDigits);
    const char decimalText[2] = {decimal, '\0'};
    winsys::WriteProfileString("intl", "sShortDate", shortDatePicture(picture));
    winsys::WriteProfileString("intl", "iCurrDigits", digits.c_str());
    winsys::WriteProfileString("intl", "sDecimal", decimalText);
    reloadRegionalSettings();
}

// The input after its first byte, as a NUL-terminated text (an embedded NUL ends it).
inline std::string textOf(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {};
    }
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    return text.substr(0, text.find('\0'));
}

} // namespace fuzzsupport
