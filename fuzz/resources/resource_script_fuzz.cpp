// The resource compiler's script reader, over any text. It accepts a script or names a line
// of it; what it accepts is a set the loader can carry.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "resources/compiler/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Every image file the script names holds one small drawing.
    vrc::ScriptReader reader([](const std::string&) -> std::optional<std::string> {
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"></svg>)";
    });
    if (!reader.read("fuzz.vrc", text)) {
        if (reader.error().line < 1)
            std::abort();
        return 0;
    }
    const auto blob = winsys::encodeResources(reader.resources());
    if (blob && winsys::decodeResources(*blob) != reader.resources())
        std::abort();
    return 0;
}
