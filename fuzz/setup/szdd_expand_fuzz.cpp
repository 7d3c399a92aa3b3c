// The expander of shipped files: any bytes expand to at most the limit, never read past; what
// the compressor writes expands back to the same bytes.
#include <cstdint>
#include <cstring>

#include "setup/szdd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kLimit = 1 << 20;
    const setup::Expanded expanded = setup::expandSzdd(data, size, kLimit);
    if (expanded.bytes.size() > kLimit)
        __builtin_trap();
    const auto packed = setup::compressSzdd(data, size, 'x');
    const setup::Expanded back = setup::expandSzdd(packed.data(), packed.size(), size);
    if (back.result != setup::ExpandResult::ok || back.bytes.size() != size ||
        (size > 0 && std::memcmp(back.bytes.data(), data, size) != 0))
        __builtin_trap();
    return 0;
}
