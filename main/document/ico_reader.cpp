/*
 * Turns the bytes of an icon file into one image of 32-bit ARGB pixels, rows from top to bottom. A
 * caller reads the directory, picks an entry by its colour count, and passes that entry back with
 * the same bytes to be decoded. The image data itself tells PNG from bitmap; a bitmap gives its
 * own size and depth, and the directory entry only fills in a missing height. No state is kept
 * between calls.
 */
#include "main/document/ico_reader.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/byte_reader.h"
#include "platform/core/png_decoder.h"

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBitFieldsHeaderSize = 52; // V2 and later carry their masks
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

// A colour channel given by a bit mask, scaled to 8 bits.
std::uint8_t channel(std::uint32_t value, std::uint32_t mask) {
    // A zero mask has no set bit for the search below to stop at, so the channel reads as 0
    // instead.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    const std::uint32_t field = mask >> shift;
    const std::uint32_t raw = (value >> shift) & field;
    // Dividing by the largest value the field can hold maps a full field to 255: mask 0x7C00 gives
    // shift 10 and field 31, so a raw 16 becomes 16 * 255 / 31 = 131. The product is taken in 64
    // bits because a wide mask would overflow 32.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(raw) * 255u / field);
}

std::uint32_t argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Bytes in one row, padded to a multiple of four as bitmaps require: 33 pixels of 1 bit give (33 +
// 31) / 32 * 4 = 8.
std::size_t stride(std::size_t width, std::size_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// Moves `pos` over masks, palette, colour rows and transparency mask in the order they are stored.
// It passes bytes only after they are known to be there, so size - pos can't wrap. `out` is
// written after the last check, so a refused bitmap leaves it as it was.
bool decodeBitmap(winsys::ByteReader image, const IcoEntry& entry, winsys::IconImage& out) {
    const std::size_t size = image.size();
    if (size < 4)
        return false;
    const std::uint32_t headerSize = image.u32At(0);
    long width = 0;
    long storedHeight = 0;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::size_t paletteEntrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize)
            return false;
        width = image.u16At(4);
        storedHeight = image.u16At(6);
        bitCount = image.u16At(10);
        paletteEntrySize = 3;
    } else {
        if (headerSize < kInfoHeaderSize || headerSize > size)
            return false;
        width = static_cast<std::int32_t>(image.u32At(4));
        storedHeight = static_cast<std::int32_t>(image.u32At(8));
        bitCount = image.u16At(14);
        compression = image.u32At(16);
        colorsUsed = image.u32At(32);
    }
    // The stored height counts the colour bitmap and the mask together.
    const bool topDown = storedHeight < 0;
    // A 32-pixel icon stores 64 here. A stored 0 or 1 halves to 0, and then the directory's height
    // is used.
    long height = std::labs(storedHeight) / 2;
    if (height == 0)
        height = entry.height;
    if (width <= 0 || width > kMaxIconSide || height <= 0 || height > kMaxIconSide)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return false;
    if (compression != kRgb && !(compression == kBitFields && (bitCount == 16 || bitCount == 32)))
        return false;

    std::size_t pos = headerSize;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    if (compression == kBitFields) {
        // A header of 52 bytes or more holds the colour masks itself, and from 56 an alpha mask
        // too. With a shorter one they follow the header, so `pos` has to step over 12 more bytes.
        if (headerSize >= kBitFieldsHeaderSize) {
            masks[0] = image.u32At(40);
            masks[1] = image.u32At(44);
            masks[2] = image.u32At(48);
            if (headerSize >= kBitFieldsHeaderSize + 4)
                masks[3] = image.u32At(52);
        } else {
            if (size - pos < 12)
                return false;
            masks[0] = image.u32At(pos);
            masks[1] = image.u32At(pos + 4);
            masks[2] = image.u32At(pos + 8);
            pos += 12;
        }
    } else if (bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }

    std::uint32_t palette[256] = {};
    if (bitCount <= 8) {
        const std::uint32_t full = 1u << bitCount;
        // A count of 0, or one above what the depth can index, means the full table. After a
        // shorter table the other palette slots stay 0, so an index beyond it still reads inside
        // the array and gives black.
        const std::uint32_t entries = colorsUsed && colorsUsed <= full ? colorsUsed : full;
        if ((size - pos) / paletteEntrySize < entries)
            return false;
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::size_t at = pos + i * paletteEntrySize;
            palette[i] = argb(255, image.u8At(at + 2), image.u8At(at + 1), image.u8At(at));
        }
        pos += entries * paletteEntrySize;
    }

    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const std::size_t colorStride = stride(w, static_cast<std::size_t>(bitCount));
    if ((size - pos) / colorStride < h)
        return false;
    const std::size_t colorBits = pos;
    pos += colorStride * h;
    // A mask cut off by the end of the image leaves the pixels opaque.
    const std::size_t maskStride = stride(w, 1);
    const bool hasMask = (size - pos) / maskStride >= h;
    const std::size_t maskBits = pos;

    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.pixels.assign(w * h, 0);
    bool anyAlpha = false;
    for (std::size_t row = 0; row < h; ++row) {
        // Output row 0 is the top of the picture, so a bottom-up bitmap of height 32 takes it from
        // stored row 31.
        const std::size_t stored = topDown ? row : h - 1 - row;
        const std::size_t line = colorBits + stored * colorStride;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t pixel = 0;
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
                pixel = palette[(image.u8At(line + x / 8) >> (7 - x % 8)) & 1u];
                break;
            case 4:
                pixel = palette[(image.u8At(line + x / 2) >> (x % 2 ? 0 : 4)) & 0x0Fu];
                break;
            case 8:
                pixel = palette[image.u8At(line + x)];
                break;
            case 16: {
                const std::uint32_t v = image.u16At(line + x * 2);
                pixel = argb(255, channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            case 24:
                pixel = argb(255, image.u8At(line + x * 3 + 2), image.u8At(line + x * 3 + 1),
                             image.u8At(line + x * 3));
                break;
            case 32: {
                const std::uint32_t v = image.u32At(line + x * 4);
                if (compression == kBitFields) {
                    // Without an alpha mask the alpha is 0, not 255, so that `anyAlpha` stays
                    // false and the transparency mask decides.
                    const std::uint8_t a = masks[3] ? channel(v, masks[3]) : 0;
                    pixel =
                        argb(a, channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                } else {
                    pixel = v;
                }
                anyAlpha = anyAlpha || (pixel >> 24) != 0;
                break;
            }
            default:
                break;
            }
            out.pixels[row * w + x] = pixel;
        }
    }
    // Colour with alpha carries its own transparency; everything else takes it from the
    // mask, where a set bit is a transparent pixel.
    for (std::size_t row = 0; row < h; ++row) {
        const std::size_t stored = topDown ? row : h - 1 - row;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t& pixel = out.pixels[row * w + x];
            // Whether alpha counts is known only once all pixels have been read, hence the second
            // pass. A 32-bit image with alpha 0 throughout would otherwise be wholly invisible; it
            // takes its transparency from the mask like the other depths.
            if (bitCount == 32 && anyAlpha)
                continue;
            const bool transparent =
                hasMask &&
                ((image.u8At(maskBits + stored * maskStride + x / 8) >> (7 - x % 8)) & 1u);
            pixel = (pixel & 0x00FFFFFFu) | (transparent ? 0u : 0xFF000000u);
        }
    }
    return true;
}

} // namespace

bool readIcoDirectory(const std::uint8_t* data, std::size_t size, std::vector<IcoEntry>& entries) {
    entries.clear();
    winsys::ByteReader file(data, size);
    // The size is tested first so that the words are read only when the whole header is there.
    if (size < kHeaderSize || file.u16() != 0 || file.u16() != 1)
        return false;
    const std::size_t count = file.u16();
    for (std::size_t i = 0; i < count && file.remaining() >= kEntrySize; ++i) {
        IcoEntry entry;
        const std::uint8_t width = file.u8();
        const std::uint8_t height = file.u8();
        entry.width = width ? width : 256;
        entry.height = height ? height : 256;
        entry.colorCount = file.u8();
        file.skip(1);
        entry.planes = file.u16();
        entry.bitCount = file.u16();
        entry.size = file.u32();
        entry.offset = file.u32();
        entries.push_back(entry);
    }
    return true;
}

int displayColors(int bits) {
    switch (bits) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 32767;
    }
}

int chooseIcoEntry(const std::vector<IcoEntry>& entries, int colors) {
    // The directory gives `colorCount` in one byte, so a request for 256 or 32767 finds no equal
    // and goes to the second loop: with counts 0, 16, 2 and 256 asked for, index 0 is taken first,
    // then replaced by 1.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].colorCount == colors)
            return static_cast<int>(i);
    int best = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].colorCount < colors &&
            (best < 0 ||
             entries[i].colorCount > entries[static_cast<std::size_t>(best)].colorCount))
            best = static_cast<int>(i);
    return best;
}

bool decodeIcoImage(const std::uint8_t* data, std::size_t size, const IcoEntry& entry,
                    winsys::IconImage& out) {
    if (entry.offset >= size)
        return false;
    // An image said to run past the end of the file is read up to the end.
    const winsys::ByteReader image = winsys::ByteReader(data, size).part(entry.offset, entry.size);
    // The directory entry has no field that names the format, so the data is examined. A PNG gets
    // the same side limit as a bitmap.
    if (winsys::isPng(image.data(), image.size()))
        return winsys::decodePng(image.data(), image.size(), kMaxIconSide, out);
    return decodeBitmap(image, entry, out);
}
