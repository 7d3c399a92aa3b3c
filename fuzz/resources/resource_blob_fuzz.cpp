// The resource loader's reader of compiled resources, over bytes from a library file. Whatever
// the bytes, it refuses them or reads them whole; what it reads, written again, reads back the
// same. The input is tried as a whole blob and, past the header, as bare resources, so that
// the fuzzer need not forge checksums to reach the records. Checking the images without keeping
// their bytes accepts exactly what keeping them accepts.
#include <cstdint>
#include <cstdlib>

#include "platform/core/resources.h"

namespace {

void roundTrip(const winsys::ResourceSet& set) {
    const auto again = winsys::encodeResources(set);
    if (!again || winsys::decodeResources(*again) != set)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const winsys::BYTE> bytes(data, size);
    if (auto set = winsys::decodeResources(bytes))
        roundTrip(*set);
    constexpr std::size_t kHeaderSize = 16;
    if (size >= kHeaderSize) {
        const auto payload = bytes.subspan(kHeaderSize);
        const auto checked =
            winsys::decodeResourcePayload(payload, winsys::ImageBytes::checkedOnly);
        auto set = winsys::decodeResourcePayload(payload);
        if (checked.has_value() != set.has_value() || (set && checked->strings != set->strings))
            std::abort();
        if (set) {
            roundTrip(*set);
            winsys::HINSTANCE library = winsys::openResources(*set);
            char text[32];
            for (const auto& [id, value] : set->strings)
                if (winsys::LoadString(library, id, text, sizeof text) >
                    static_cast<int>(sizeof text) - 1)
                    std::abort();
            winsys::FreeLibrary(library);
        }
    }
    return 0;
}
