/*
 * Expands a zlib stream block by block into a growing byte vector. A bit reader feeds the decoder,
 * which reads each block's type, sets up one Huffman code for literals and lengths and one for
 * distances, and runs the same symbol loop for fixed and dynamic blocks. Reader and output are
 * shared by the blocks, so unused bits and bytes already written carry over. The reader's overrun
 * flag stays set, so several reads may be made before it is tested.
 */
#include "main/document/inflate.h"

#include <array>

namespace {

constexpr int kMaxBits = 15;
constexpr int kMaxLiteralCodes = 288;
constexpr int kMaxDistanceCodes = 30;

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// `position_` never exceeds `size_`, and fewer than 8 bits are left over after a successful read.
// The widest read is 13 bits, so the buffer never holds more than 20 of its 32.
class BitInput {
public:
    BitInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // `count` bits, least significant first; sets the overrun flag (and answers 0) past the end.
    unsigned bits(int count) {
        while (available_ < count) {
            if (position_ >= size_) {
                overrun_ = true;
                return 0;
            }
            buffer_ |= static_cast<std::uint32_t>(data_[position_++]) << available_;
            available_ += 8;
        }
        // A count of 0 gives mask 0 and answer 0 without touching the input, which lengths and
        // distances without extra bits rely on.
        const unsigned value = buffer_ & ((1u << count) - 1u);
        buffer_ >>= count;
        available_ -= count;
        return value;
    }
    void alignToByte() {
        buffer_ = 0;
        available_ = 0;
    }
    // Gives a pointer into the input, not a copy. Bits still in the buffer are passed over, so
    // alignToByte() comes first.
    bool takeBytes(std::size_t n, const std::uint8_t*& out) {
        if (n > size_ - position_) {
            overrun_ = true;
            return false;
        }
        out = data_ + position_;
        position_ += n;
        return true;
    }
    bool overrun() const { return overrun_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    std::uint32_t buffer_ = 0;
    int available_ = 0;
    bool overrun_ = false;
};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Huffman {
    std::array<std::uint16_t, kMaxBits + 1> counts{};
    std::array<std::uint16_t, kMaxLiteralCodes> symbols{};
};

// False when the lengths over-subscribe the code. An incomplete code is accepted; a symbol
// whose code is missing is refused when it is decoded.
bool buildHuffman(Huffman& h, const std::uint8_t* lengths, int n) {
    h.counts.fill(0);
    for (int s = 0; s < n; ++s)
        ++h.counts[lengths[s]];
    // An empty code is accepted because a block of literals alone needs no distances;
    // decodeSymbol() answers -1 if one is asked for after all.
    if (h.counts[0] == n)
        return true;
    // `left` counts the codes still free at each length. Lengths 1, 2, 2 leave 1 and then 0;
    // lengths 1, 1, 1 leave 2 - 3 = -1 and are refused.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left <<= 1;
        left -= h.counts[static_cast<std::size_t>(len)];
        if (left < 0)
            return false;
    }
    // Symbols are sorted by length, then by number: lengths 2, 1, 2 put length 1 at offset 0 and
    // length 2 at offset 1, which gives the order 1, 0, 2.
    std::array<std::uint16_t, kMaxBits + 1> offsets{};
    for (int len = 1; len < kMaxBits; ++len)
        offsets[static_cast<std::size_t>(len + 1)] = static_cast<std::uint16_t>(
            offsets[static_cast<std::size_t>(len)] + h.counts[static_cast<std::size_t>(len)]);
    for (int s = 0; s < n; ++s)
        if (lengths[s])
            h.symbols[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    return true;
}

// The next symbol, or -1 when the bits name no code.
int decodeSymbol(BitInput& in, const Huffman& h) {
    // Codes of one length are consecutive, so `first` and the count are enough to place a code,
    // and `index` is where that length starts in `symbols`. With lengths 1, 2, 2 and the bits 1,
    // 1, nothing matches at length 1; at length 2 the code is 3, `first` 2 and `index` 1, so the
    // answer is symbols[2].
    int code = 0;
    int first = 0;
    int index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        code |= static_cast<int>(in.bits(1));
        if (in.overrun())
            return -1;
        const int count = h.counts[static_cast<std::size_t>(len)];
        if (code - count < first)
            return h.symbols[static_cast<std::size_t>(index + (code - first))];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -1;
}

// `out_` never holds more than `max_` bytes, as each append is tested first, so max_ - out_.size()
// can't wrap. A failed run leaves what was written so far.
class Inflater {
public:
    Inflater(BitInput& in, std::vector<std::uint8_t>& out, std::size_t maxOutput)
        : in_(in), out_(out), max_(maxOutput) {}

    bool run() {
        for (;;) {
            const unsigned last = in_.bits(1);
            const unsigned type = in_.bits(2);
            if (in_.overrun())
                return false;
            bool ok = false;
            if (type == 0)
                ok = stored();
            else if (type == 1)
                ok = fixedBlock();
            else if (type == 2)
                ok = dynamicBlock();
            if (!ok)
                return false;
            if (last)
                return true;
        }
    }

private:
    bool stored() {
        in_.alignToByte();
        const std::uint8_t* header = nullptr;
        if (!in_.takeBytes(4, header))
            return false;
        // The length and its complement, low byte first: 05 00 FA FF is length 5, as ~0xFFFA &
        // 0xFFFF = 5.
        const unsigned length = header[0] | (header[1] << 8);
        const unsigned complement = header[2] | (header[3] << 8);
        if (length != (~complement & 0xFFFFu))
            return false;
        const std::uint8_t* bytes = nullptr;
        if (!in_.takeBytes(length, bytes) || length > max_ - out_.size())
            return false;
        out_.insert(out_.end(), bytes, bytes + length);
        return true;
    }

    bool fixedBlock() {
        std::uint8_t lengths[kMaxLiteralCodes + kMaxDistanceCodes];
        int s = 0;
        for (; s < 144; ++s)
            lengths[s] = 8;
        for (; s < 256; ++s)
            lengths[s] = 9;
        for (; s < 280; ++s)
            lengths[s] = 7;
        for (; s < kMaxLiteralCodes; ++s)
            lengths[s] = 8;
        for (int d = 0; d < kMaxDistanceCodes; ++d)
            lengths[kMaxLiteralCodes + d] = 5;
        Huffman literals;
        Huffman distances;
        // The results need no test, as these constant lengths never over-subscribe: the literal
        // code is exactly full, and distances use 30 of the 32 five-bit codes. Symbols 286 and 287
        // only fill up the code; codes() refuses them.
        buildHuffman(literals, lengths, kMaxLiteralCodes);
        buildHuffman(distances, lengths + kMaxLiteralCodes, kMaxDistanceCodes);
        return codes(literals, distances);
    }

    bool dynamicBlock() {
        const int literalCount = static_cast<int>(in_.bits(5)) + 257;
        const int distanceCount = static_cast<int>(in_.bits(5)) + 1;
        const int codeLengthCount = static_cast<int>(in_.bits(4)) + 4;
        if (in_.overrun() || literalCount > 286 || distanceCount > kMaxDistanceCodes)
            return false;
        std::uint8_t lengths[kMaxLiteralCodes + kMaxDistanceCodes] = {};
        for (int i = 0; i < codeLengthCount; ++i)
            lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(in_.bits(3));
        Huffman lengthCode;
        if (in_.overrun() || !buildHuffman(lengthCode, lengths, 19))
            return false;
        // Both sets of lengths are read as one run, since a repeat may cross from the literals
        // into the distances. The total is at most 286 + 30 = 316, within the array.
        const int total = literalCount + distanceCount;
        std::uint8_t codeLengths[kMaxLiteralCodes + kMaxDistanceCodes] = {};
        for (int i = 0; i < total;) {
            const int symbol = decodeSymbol(in_, lengthCode);
            if (symbol < 0)
                return false;
            if (symbol < 16) {
                codeLengths[i++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t repeated = 0;
            int repeat = 0;
            if (symbol == 16) {
                if (i == 0)
                    return false;
                repeated = codeLengths[i - 1];
                repeat = 3 + static_cast<int>(in_.bits(2));
            } else if (symbol == 17) {
                repeat = 3 + static_cast<int>(in_.bits(3));
            } else {
                repeat = 11 + static_cast<int>(in_.bits(7));
            }
            if (in_.overrun() || i + repeat > total)
                return false;
            while (repeat--)
                codeLengths[i++] = repeated;
        }
        // A block without an end-of-block code could never end.
        if (codeLengths[256] == 0)
            return false;
        Huffman literals;
        Huffman distances;
        if (!buildHuffman(literals, codeLengths, literalCount) ||
            !buildHuffman(distances, codeLengths + literalCount, distanceCount))
            return false;
        return codes(literals, distances);
    }

    bool codes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            const int symbol = decodeSymbol(in_, literals);
            if (symbol < 0)
                return false;
            if (symbol < 256) {
                if (out_.size() >= max_)
                    return false;
                out_.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256)
                return true;
            const int lengthIndex = symbol - 257;
            if (lengthIndex >= 29)
                return false;
            // Symbol 266 has index 9, base 13 and one extra bit, so it means a length of 13 or 14.
            // These extra bits come before the distance symbol in the stream and must be read
            // first.
            const std::size_t length =
                kLengthBase[lengthIndex] + in_.bits(kLengthExtra[lengthIndex]);
            const int distanceSymbol = decodeSymbol(in_, distances);
            if (distanceSymbol < 0 || distanceSymbol >= kMaxDistanceCodes)
                return false;
            const std::size_t distance =
                kDistanceBase[distanceSymbol] + in_.bits(kDistanceExtra[distanceSymbol]);
            // One test covers both reads of extra bits. A distance may not reach back before the
            // first output byte.
            if (in_.overrun() || distance > out_.size() || length > max_ - out_.size())
                return false;
            const std::size_t from = out_.size() - distance;
            // The copy goes byte by byte because it may read bytes it has just written: after
            // "ab", distance 2 and length 5 append "ababa". An index stays valid when the vector
            // moves its storage.
            for (std::size_t k = 0; k < length; ++k)
                out_.push_back(out_[from + k]);
        }
    }

    BitInput& in_;
    std::vector<std::uint8_t>& out_;
    std::size_t max_;
};

} // namespace

bool inflateZlib(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                 std::size_t maxOutput) {
    out.clear();
    if (size < 2)
        return false;
    const unsigned method = data[0] & 0x0F;
    const bool presetDictionary = (data[1] & 0x20) != 0;
    // The two bytes read as one big-endian number must divide by 31: 78 9C is 30876 = 31 * 996,
    // with method 8 and the dictionary bit clear.
    if (method != 8 || presetDictionary || ((data[0] << 8) | data[1]) % 31 != 0)
        return false;
    BitInput in(data + 2, size - 2);
    Inflater inflater(in, out, maxOutput);
    return inflater.run();
}
