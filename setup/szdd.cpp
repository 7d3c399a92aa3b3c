/*
 * Packs and unpacks files in the SZDD form. compressSzdd writes the header, then groups of up to
 * eight items behind a flag byte: a set bit marks a literal, a clear bit a two-byte reference into
 * the window. expandSzdd replays those items through a ring buffer, so both sides must agree on
 * the start position, the blank fill and the packing of the references.
 */
#include "setup/szdd.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/byte_reader.h"

namespace setup {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::uint8_t kModeA = 'A';
// A power of two, so masking with kWindowMask wraps positions.
constexpr std::size_t kWindow = 4096;
constexpr std::size_t kWindowMask = kWindow - 1;
// The expander writes its first byte here, with blanks before it.
constexpr std::size_t kStart = kWindow - 16;
constexpr std::size_t kMinMatch = 3;
// The length field has four bits and stores the length less kMinMatch, so the longest match is 3 +
// 15 = 18.
constexpr std::size_t kMaxMatch = 18;
// A match never reaches back so far that the bytes it copies are being overwritten.
constexpr std::size_t kMaxDistance = kWindow - kMaxMatch;

constexpr std::size_t kHashSize = 1 << 14;
// Bounds the search at each position. A longer match further down the chain may be missed, which
// costs size but not correctness.
constexpr int kChainDepth = 48;

// Different triples may share a hash; compressSzdd compares the bytes themselves, so a collision
// only costs time.
std::size_t hash3(const std::uint8_t* p) {
    return ((p[0] << 6) ^ (p[1] << 3) ^ p[2]) & (kHashSize - 1);
}

} // namespace

std::vector<std::uint8_t> compressSzdd(const std::uint8_t* data, std::size_t size,
                                       char lastCharacter) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kModeA);
    out.push_back(static_cast<std::uint8_t>(lastCharacter));
    const auto claimed = static_cast<std::uint32_t>(size);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(claimed >> shift));

    // Hash chains over the last window of input: head holds the latest position of a hash,
    // previous the position before it with the same hash.
    std::vector<std::int64_t> head(kHashSize, -1);
    std::vector<std::int64_t> previous(kWindow, -1);
    auto insert = [&](std::size_t at) {
        // The last two positions have no full triple to hash; reading on would pass the end of the
        // input.
        if (at + kMinMatch > size)
            return;
        const std::size_t h = hash3(data + at);
        previous[at & kWindowMask] = head[h];
        head[h] = static_cast<std::int64_t>(at);
    };

    std::size_t flagsAt = 0;
    int bit = 8;
    std::size_t at = 0;
    while (at < size) {
        if (bit == 8) {
            // Kept as an index because later push_back calls may move the vector's storage.
            flagsAt = out.size();
            out.push_back(0);
            bit = 0;
        }
        std::size_t bestLength = 0;
        std::size_t bestFrom = 0;
        if (at + kMinMatch <= size) {
            const std::size_t longest = std::min(kMaxMatch, size - at);
            std::int64_t candidate = head[hash3(data + at)];
            for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
                const auto from = static_cast<std::size_t>(candidate);
                // The chain runs from newest to oldest, so once one candidate is too far back, the
                // rest are as well.
                if (at - from > kMaxDistance)
                    break;
                std::size_t length = 0;
                // The match may run past at into bytes it produces itself. "aaaa" becomes one
                // literal and a match of length 3 at distance 1.
                while (length < longest && data[from + length] == data[at + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestFrom = from;
                    if (length == longest)
                        break;
                }
                candidate = previous[from & kWindowMask];
                // The walk must move strictly backwards, otherwise it could circle.
                if (candidate >= static_cast<std::int64_t>(from))
                    break;
            }
        }
        if (bestLength >= kMinMatch) {
            // Input offset 0 corresponds to window position 4080. A match of length 3 from there
            // has position 0xFF0 and is written as F0 F0: the low eight bits, then the top four
            // beside the length field of 0.
            const std::size_t position = (bestFrom + kStart) & kWindowMask;
            out.push_back(static_cast<std::uint8_t>(position & 0xFF));
            out.push_back(
                static_cast<std::uint8_t>(((position >> 4) & 0xF0) | (bestLength - kMinMatch)));
            // Every position inside the match enters the chains, so later matches can begin in its
            // middle.
            for (std::size_t i = 0; i < bestLength; ++i)
                insert(at + i);
            at += bestLength;
        } else {
            out[flagsAt] |= static_cast<std::uint8_t>(1u << bit);
            out.push_back(data[at]);
            insert(at);
            ++at;
        }
        ++bit;
    }
    return out;
}

Expanded expandSzdd(const std::uint8_t* data, std::size_t size, std::uint64_t limit) {
    Expanded expanded;
    if (size < kSzddHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), data)) {
        if (size > limit) {
            expanded.result = ExpandResult::tooLarge;
            return expanded;
        }
        expanded.bytes.assign(data, data + size);
        return expanded;
    }
    expanded.wasCompressed = true;
    winsys::ByteReader reader(data, size);
    reader.skip(kMagic.size() + 2);
    const std::uint32_t claimed = reader.u32();
    // Checked before the reserve below, so a header's claim can't allocate more than the limit.
    if (claimed > limit) {
        expanded.result = ExpandResult::tooLarge;
        return expanded;
    }
    std::vector<std::uint8_t>& out = expanded.bytes;
    out.reserve(claimed);
    std::array<std::uint8_t, kWindow> window;
    window.fill(' ');
    std::size_t position = kStart;
    auto emit = [&](std::uint8_t byte) {
        window[position] = byte;
        position = (position + 1) & kWindowMask;
        out.push_back(byte);
    };
    while (out.size() < claimed && !reader.atEnd()) {
        const std::uint8_t flags = reader.u8();
        for (int bit = 0; bit < 8 && out.size() < claimed && !reader.atEnd(); ++bit) {
            if (flags & (1u << bit)) {
                emit(reader.u8());
                continue;
            }
            const std::uint8_t low = reader.u8();
            const std::uint8_t high = reader.u8();
            // Half a reference at the end of the data is dropped; the size check after the loop
            // then reports cut.
            if (reader.cutShort())
                break;
            std::size_t from = low | ((high & 0xF0u) << 4);
            // Clipped so that the last match doesn't push the output past the claimed size.
            const std::size_t length =
                std::min<std::size_t>((high & 0x0Fu) + kMinMatch, claimed - out.size());
            // One byte at a time, because an overlapping match reads bytes that this same loop has
            // just written.
            for (std::size_t i = 0; i < length; ++i) {
                emit(window[from]);
                from = (from + 1) & kWindowMask;
            }
        }
    }
    // The bytes expanded so far stay in the result.
    if (out.size() < claimed)
        expanded.result = ExpandResult::cut;
    return expanded;
}

} // namespace setup
