// SETUP.INI: any text gives a list whose names, when accepted, stay inside their folder.
#include <cstdint>
#include <string_view>

#include "setup/setup_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const setup::SetupIni ini =
        setup::readSetupIni(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!ini.refused)
        for (const setup::ReleaseFile& file : ini.files)
            if (!setup::staysInside(file.name))
                __builtin_trap();
    ini.requiredSpace();
    return 0;
}
