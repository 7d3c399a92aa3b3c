/*
 * Turns a PNG held in memory into 32-bit pixels, alpha in the top byte, then red, green and blue.
 * decodePng walks the chunks and gathers header, palette, transparency and compressed data, then
 * inflates that data in one go. Each pass is then unfiltered in place, and PngImage::pixel
 * converts its samples into colours. The header has to come before the transparency chunk, whose
 * layout depends on the colour type, and a row must be unfiltered before its samples are read.
 */
#include "main/document/png_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "main/document/inflate.h"

namespace {

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colorType = 0;
    bool interlaced = false;
};

// The Adam7 passes: where each starts and how far apart its pixels are.
struct Pass {
    int x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
// Treats a picture without interlacing as one pass that covers each pixel, so the same loops serve
// both layouts.
constexpr Pass kWhole = {0, 0, 1, 1};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// Samples per pixel: 1 for grey or a palette index, 3 for RGB, 2 for grey with alpha, 4 for RGBA.
// The 0 marks an unknown type, which validDepth also refuses.
int channelsOf(int colorType) {
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

bool validDepth(int colorType, int depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Predicts a byte from left (a), above (b) and upper left (c) by taking the one nearest to a + b -
// c. Ties prefer a, then b. With 10, 20 and 12, p is 18 and the distances are 8, 2 and 6, so b
// wins.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes the row filters of one pass in place; false on an unknown filter.
bool unfilter(std::uint8_t* rows, std::size_t rowBytes, std::size_t rowCount,
              std::size_t pixelBytes) {
    // Stays null for the first row of a pass, whose missing upper neighbours count as zero.
    const std::uint8_t* previous = nullptr;
    for (std::size_t y = 0; y < rowCount; ++y) {
        // A stored row is one filter byte followed by rowBytes data bytes, hence the stride of
        // rowBytes + 1.
        std::uint8_t* row = rows + y * (rowBytes + 1);
        const int filter = row[0];
        std::uint8_t* line = row + 1;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // The left neighbour is the matching byte one whole pixel back, not simply the
            // previous byte. It is already restored, because the row is rewritten from left to
            // right.
            const int a = i >= pixelBytes ? line[i - pixelBytes] : 0;
            const int b = previous ? previous[i] : 0;
            const int c = previous && i >= pixelBytes ? previous[i - pixelBytes] : 0;
            int add = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                add = a;
                break;
            case 2:
                add = b;
                break;
            case 3:
                add = (a + b) / 2;
                break;
            case 4:
                add = paeth(a, b, c);
                break;
            default:
                return false;
            }
            // The sum is kept modulo 256, as the filters are defined: 200 plus 100 gives 44.
            line[i] = static_cast<std::uint8_t>(line[i] + add);
        }
        previous = line;
    }
    return true;
}

class PngImage {
public:
    Header header;
    std::uint8_t palette[256][4] = {};
    int paletteSize = 0;
    bool hasKey = false;
    std::uint16_t key[3] = {};

    // Rows are padded to whole bytes: 5 pixels of one 2-bit channel need 10 bits and so take 2
    // bytes.
    std::size_t rowBytes(std::size_t width) const {
        const std::size_t bits = width * static_cast<std::size_t>(channelsOf(header.colorType)) *
                                 static_cast<std::size_t>(header.depth);
        return (bits + 7) / 8;
    }

    // Counts the pass's columns, rounding up: width 10 with x0 = 4 and dx = 8 gives (10 - 4 + 7) /
    // 8 = 1. The comparison comes first because the unsigned subtraction would wrap for a picture
    // that ends before x0.
    std::size_t passWidth(const Pass& pass) const {
        return header.width > static_cast<std::uint32_t>(pass.x0)
                   ? (header.width - static_cast<std::uint32_t>(pass.x0) + pass.dx - 1) /
                         static_cast<std::uint32_t>(pass.dx)
                   : 0;
    }
    std::size_t passHeight(const Pass& pass) const {
        return header.height > static_cast<std::uint32_t>(pass.y0)
                   ? (header.height - static_cast<std::uint32_t>(pass.y0) + pass.dy - 1) /
                         static_cast<std::uint32_t>(pass.dy)
                   : 0;
    }

    // Sample `index` of a row, as its raw value.
    unsigned sample(const std::uint8_t* line, std::size_t index) const {
        const int depth = header.depth;
        if (depth == 8)
            return line[index];
        if (depth == 16)
            return (unsigned{line[index * 2]} << 8) | line[index * 2 + 1];
        const std::size_t bit = index * static_cast<std::size_t>(depth);
        const unsigned byte = line[bit / 8];
        // The leftmost sample sits in the highest bits. At depth 2, index 5 starts at bit 10,
        // which is byte 1 with a shift of 8 - 2 - 2 = 4.
        const int shift = 8 - depth - static_cast<int>(bit % 8);
        return (byte >> shift) & ((1u << depth) - 1u);
    }

    // Stretches short samples over the full 0 to 255 range, so a 2-bit value of 2 becomes 2 * 255
    // / 3 = 170. 16-bit samples keep just their high byte.
    std::uint8_t to8(unsigned value) const {
        if (header.depth == 16)
            return static_cast<std::uint8_t>(value >> 8);
        if (header.depth == 8)
            return static_cast<std::uint8_t>(value);
        return static_cast<std::uint8_t>(value * 255u / ((1u << header.depth) - 1u));
    }

    std::uint32_t pixel(const std::uint8_t* line, std::size_t x) const {
        const std::size_t channels = static_cast<std::size_t>(channelsOf(header.colorType));
        const std::size_t base = x * channels;
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 255;
        switch (header.colorType) {
        case 0: {
            const unsigned v = sample(line, base);
            r = g = b = to8(v);
            // The key is compared with the raw sample, since after to8 different 16-bit values
            // could look equal and turn transparent too.
            if (hasKey && v == key[0])
                a = 0;
            break;
        }
        case 2: {
            const unsigned vr = sample(line, base);
            const unsigned vg = sample(line, base + 1);
            const unsigned vb = sample(line, base + 2);
            r = to8(vr);
            g = to8(vg);
            b = to8(vb);
            if (hasKey && vr == key[0] && vg == key[1] && vb == key[2])
                a = 0;
            break;
        }
        case 3: {
            const unsigned index = sample(line, base);
            // An index past the palette shows black, as decoders commonly do.
            if (static_cast<int>(index) < paletteSize) {
                r = palette[index][0];
                g = palette[index][1];
                b = palette[index][2];
                a = palette[index][3];
            } else {
                a = 255;
            }
            break;
        }
        case 4:
            r = g = b = to8(sample(line, base));
            a = to8(sample(line, base + 1));
            break;
        case 6:
            r = to8(sample(line, base));
            g = to8(sample(line, base + 1));
            b = to8(sample(line, base + 2));
            a = to8(sample(line, base + 3));
            break;
        default:
            break;
        }
        return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }
};

} // namespace

bool isPng(const std::uint8_t* data, std::size_t size) {
    // The size test comes first so that memcmp does not read past a short buffer.
    return size >= sizeof kPngSignature &&
           std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

// `out` stays untouched until the data has been inflated to the right size; an unknown filter
// found after that returns false with `out` already resized and perhaps partly filled.
bool decodePng(const std::uint8_t* data, std::size_t size, int maxSide, winsys::IconImage& out) {
    if (!isPng(data, size))
        return false;
    PngImage png;
    bool haveHeader = false;
    std::vector<std::uint8_t> compressed;
    std::size_t pos = sizeof kPngSignature;
    // The smallest chunk takes 12 bytes: length, type and checksum, 4 each. pos never passes size,
    // so the subtraction cannot wrap.
    while (size - pos >= 12) {
        const std::uint32_t length = bigEndian32(data + pos);
        const std::uint8_t* type = data + pos + 4;
        // Keeps the whole body inside the buffer; a chunk that ends exactly at the end of the data
        // is accepted.
        if (length > size - pos - 12)
            return false;
        const std::uint8_t* body = data + pos + 8;
        pos += 12 + length;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length < 13)
                return false;
            png.header.width = bigEndian32(body);
            png.header.height = bigEndian32(body + 4);
            png.header.depth = body[8];
            png.header.colorType = body[9];
            png.header.interlaced = body[12] == 1;
            if (body[10] != 0 || body[11] != 0 || body[12] > 1 ||
                !validDepth(png.header.colorType, png.header.depth))
                return false;
            haveHeader = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // The cap matches the palette array, and one or two bytes left over after the last
            // full triple are ignored.
            png.paletteSize = static_cast<int>(std::min<std::uint32_t>(length / 3, 256));
            for (int i = 0; i < png.paletteSize; ++i) {
                png.palette[i][0] = body[i * 3];
                png.palette[i][1] = body[i * 3 + 1];
                png.palette[i][2] = body[i * 3 + 2];
                // Opaque until a later tRNS chunk replaces it; with the two chunks in reverse
                // order this would overwrite the alpha.
                png.palette[i][3] = 255;
            }
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (png.header.colorType == 3) {
                // tRNS may be shorter than the palette, in which case the remaining entries keep
                // their alpha.
                for (std::uint32_t i = 0; i < length && i < 256; ++i)
                    png.palette[i][3] = body[i];
            } else if (png.header.colorType == 0 && length >= 2) {
                png.hasKey = true;
                png.key[0] = static_cast<std::uint16_t>((body[0] << 8) | body[1]);
            } else if (png.header.colorType == 2 && length >= 6) {
                png.hasKey = true;
                for (int c = 0; c < 3; ++c)
                    png.key[c] = static_cast<std::uint16_t>((body[c * 2] << 8) | body[c * 2 + 1]);
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The IDAT chunks are pieces of a single zlib stream that may be cut anywhere, so they
            // are joined before inflating.
            compressed.insert(compressed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    const Header& h = png.header;
    // Checking the sides before computing sizes bounds the buffers below by maxSide.
    if (!haveHeader || h.width == 0 || h.height == 0 ||
        h.width > static_cast<std::uint32_t>(maxSide) ||
        h.height > static_cast<std::uint32_t>(maxSide))
        return false;
    if (h.colorType == 3 && png.paletteSize == 0)
        return false;

    const Pass* passes = h.interlaced ? kAdam7 : &kWhole;
    const int passCount = h.interlaced ? 7 : 1;
    // Each row adds its filter byte, but a pass without columns stores nothing at all, not even
    // filter bytes. An interlaced 1 by 1 picture therefore has data for the first pass alone.
    std::size_t expected = 0;
    for (int p = 0; p < passCount; ++p) {
        const std::size_t w = png.passWidth(passes[p]);
        if (w)
            expected += png.passHeight(passes[p]) * (png.rowBytes(w) + 1);
    }
    std::vector<std::uint8_t> raw;
    // The exact size match is what lets the loops below walk the rows of `raw` without further
    // bounds checks.
    if (!inflateZlib(compressed.data(), compressed.size(), raw, expected) || raw.size() != expected)
        return false;

    // Filters step at least one byte, even where pixels share a byte: depth 2 grey gives 2 / 8 =
    // 0, raised to 1, while 16-bit RGBA gives 8.
    const std::size_t pixelBytes =
        std::max<std::size_t>(1, static_cast<std::size_t>(channelsOf(h.colorType) * h.depth) / 8);
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(h.height);
    out.pixels.assign(static_cast<std::size_t>(h.width) * h.height, 0);
    std::size_t offset = 0;
    for (int p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        const std::size_t w = png.passWidth(pass);
        const std::size_t rows = png.passHeight(pass);
        if (!w || !rows)
            continue;
        const std::size_t rowBytes = png.rowBytes(w);
        std::uint8_t* block = raw.data() + offset;
        if (!unfilter(block, rowBytes, rows, pixelBytes))
            return false;
        for (std::size_t y = 0; y < rows; ++y) {
            const std::uint8_t* line = block + y * (rowBytes + 1) + 1;
            const std::size_t outY =
                static_cast<std::size_t>(pass.y0) + y * static_cast<std::size_t>(pass.dy);
            for (std::size_t x = 0; x < w; ++x) {
                // Spreads the pass's pixels over the full picture: in the sixth pass, x = 3 lands
                // in column 1 + 3 * 2 = 7.
                const std::size_t outX =
                    static_cast<std::size_t>(pass.x0) + x * static_cast<std::size_t>(pass.dx);
                out.pixels[outY * h.width + outX] = png.pixel(line, x);
            }
        }
        offset += rows * (rowBytes + 1);
    }
    return true;
}
