// WIN.INI as the user may have left it: any bytes are read, and a key the program sets reads
// back as set, and every other key keeps its value when the file is written out and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/ini_file.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    winsys::IniFile file = winsys::IniFile::parse(text);
    (void)file.value("windows", "device");

    file.set("Varnolt", "AutoSave", "YES");
    check(file.value("varnolt", "autosave") == "YES");
    const winsys::IniFile again = winsys::IniFile::parse(file.text());
    check(again.value("VARNOLT", "AUTOSAVE") == "YES");
    for (const auto& key : file.keys("intl"))
        check(again.value("intl", key) == file.value("intl", key));

    file.removeKey("Varnolt", "AutoSave");
    file.removeSection("intl");
    check(!file.value("intl", "sShortDate"));
    return 0;
}
