// The reader of the user's icon files, PNG images and their deflate streams included: any
// bytes are refused or decoded, never read past.
#include <cstdint>
#include <vector>

#include "main/document/ico_reader.h"
#include "platform/core/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<IcoEntry> entries;
    winsys::IconImage image;
    if (readIcoDirectory(data, size, entries)) {
        chooseIcoEntry(entries, displayColors(8));
        for (std::size_t i = 0; i < entries.size() && i < 8; ++i)
            if (decodeIcoImage(data, size, entries[i], image) &&
                image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
                __builtin_trap();
    }
    winsys::decodePng(data, size, kMaxIconSide, image);
    return 0;
}
