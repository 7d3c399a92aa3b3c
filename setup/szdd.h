#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The LZ form that Windows' expansion library reads ("SZDD"): a 14-byte header holding the
// expanded size and the last character of the file's name, then LZSS over a 4096-byte window
// that starts filled with blanks. Setup ships its files this way and expands them again.
namespace setup {

inline constexpr std::size_t kSzddHeaderSize = 14;

// The compressed form of `data`; `lastCharacter` is the character the shipped name replaces
// with "_".
std::vector<std::uint8_t> compressSzdd(const std::uint8_t* data, std::size_t size,
                                       char lastCharacter);

// What a file on the release holds once expanded, never more than `limit` bytes.
enum class ExpandResult {
    ok,
    // The compressed data ends before the size its header claims.
    cut,
    // The header claims more than `limit`.
    tooLarge,
};

struct Expanded {
    ExpandResult result = ExpandResult::ok;
    std::vector<std::uint8_t> bytes;
    // Whether the bytes carried the header; a file without it is taken as it stands.
    bool wasCompressed = false;
};

Expanded expandSzdd(const std::uint8_t* data, std::size_t size, std::uint64_t limit);

} // namespace setup
