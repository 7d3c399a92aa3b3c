/*
 * Builds icon files byte by byte and checks that they are read, chosen and decoded correctly, then
 * that the budget's user icons survive adding, deleting, saving and loading. The helpers stack up:
 * bitmap and png make the bytes of one image, iconFile puts a directory in front of them, and
 * iconAt writes the result to a temporary folder. Expected pixels come from the same small
 * formulas that fill the images, so a wrong row order, channel or offset shows as a difference.
 * Pixels are compared as 0xAARRGGBB values.
 */
#include "budget_fixtures.h"
#include "document_test.h"

#include <cstdlib>
#include <filesystem>

#include "main/document/budget_file.h"
#include "main/document/ico_reader.h"
#include "main/document/user_icon.h"
#include "main/document/user_icons.h"
#include "platform/core/png_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Icon files and bitmaps store numbers with the low byte first.
void put16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// PNG stores its numbers with the high byte first, unlike the icon file around it.
void putBig32(Bytes& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// One image of an icon file: its directory fields and its bytes.
struct IconPart {
    int width;
    int height;
    int colorCount;
    int bitCount;
    Bytes data;
};

// Lays out an icon file: 6 bytes of header, 16 bytes of directory for each image, then the image
// bytes in the same order. The offsets are absolute and must be known before any data is written,
// so they are added up along the way. With two images the first starts at 6 + 32 = 38, and if it
// has 64 bytes the second starts at 102.
Bytes iconFile(const std::vector<IconPart>& parts) {
    Bytes file;
    put16(file, 0);
    put16(file, 1);
    put16(file, static_cast<int>(parts.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * parts.size());
    for (const IconPart& part : parts) {
        // Sides are stored in one byte, so values above 255 do not fit.
        file.push_back(static_cast<std::uint8_t>(part.width));
        file.push_back(static_cast<std::uint8_t>(part.height));
        file.push_back(static_cast<std::uint8_t>(part.colorCount));
        file.push_back(0);
        put16(file, 1);
        put16(file, part.bitCount);
        put32(file, static_cast<std::uint32_t>(part.data.size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(part.data.size());
    }
    for (const IconPart& part : parts)
        file.insert(file.end(), part.data.begin(), part.data.end());
    return file;
}

// A device-independent bitmap of w x h with `bits` per pixel: the header (height doubled for
// the mask), `palette` colours, the colour rows bottom-up from `pixel(x, y)` (an index or a
// BGR(A) value), and the mask rows from `transparent(x, y)`.
template <class Pixel, class Transparent>
Bytes bitmap(int w, int h, int bits, const std::vector<std::uint32_t>& palette, Pixel pixel,
             Transparent transparent) {
    Bytes b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h * 2));
    put16(b, 1);
    put16(b, bits);
    // The six remaining header fields are left at 0, which fills the header to its 40 bytes.
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    for (std::uint32_t colour : palette)
        put32(b, colour);
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 4 bits take 12 bits and still fill 4
    // bytes.
    const int stride = (w * bits + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = pixel(x, y);
            if (bits < 8)
                row[static_cast<std::size_t>(x * bits / 8)] |=
                    static_cast<std::uint8_t>(v << (8 - bits - (x * bits) % 8));
            else
                for (int k = 0; k < bits / 8; ++k)
                    row[static_cast<std::size_t>(x * bits / 8 + k)] =
                        static_cast<std::uint8_t>(v >> (8 * k));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    // The mask has one bit for each pixel whatever the colour depth, with its own padding to 4
    // bytes. A set bit means transparent, and the leftmost pixel is the highest bit.
    const int maskStride = (w + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(maskStride), 0);
        for (int x = 0; x < w; ++x)
            if (transparent(x, y))
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Computes the checksum PNG uses, one bit at a time with no table.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The bracket 0 - (crc & 1) is all ones when the lowest bit is set and 0 otherwise, so the
        // polynomial is applied exactly for the set bits without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes one PNG chunk: length, type, body and checksum. The length counts the body alone, while
// the checksum covers type and body, which is why start is taken after the length has been
// written.
void chunk(Bytes& png, const char* type, const Bytes& body) {
    putBig32(png, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    putBig32(png, crc32(png.data() + start, png.size() - start));
}

// Wraps ready-made compressed rows in a PNG. The caller must pass the size, depth, colour type and
// interlacing that the stream was made with, because nothing here looks into it. The palette has
// to come before the transparency, and both before the image data.
Bytes png(int w, int h, int depth, int colorType, bool interlaced, const Bytes& zlibData,
          const Bytes& palette = {}, const Bytes& transparency = {}) {
    Bytes out(std::begin(winsys::kPngSignature), std::end(winsys::kPngSignature));
    Bytes header;
    putBig32(header, static_cast<std::uint32_t>(w));
    putBig32(header, static_cast<std::uint32_t>(h));
    // After the two sides come depth, colour type, compression and filter method, both 0, and the
    // interlace flag, 13 bytes in all.
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colorType), 0, 0,
                   static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    chunk(out, "IHDR", header);
    if (!palette.empty())
        chunk(out, "PLTE", palette);
    if (!transparency.empty())
        chunk(out, "tRNS", transparency);
    // Split in two, as encoders do with long data.
    const auto half = static_cast<long>(zlibData.size() / 2);
    // The cut falls at any place in the stream, so a decoder has to join the pieces before it
    // unpacks them.
    chunk(out, "IDAT", Bytes(zlibData.begin(), zlibData.begin() + half));
    chunk(out, "IDAT", Bytes(zlibData.begin() + half, zlibData.end()));
    chunk(out, "IEND", {});
    return out;
}

// 16 x 16 RGBA rows with the filters 0..4 in turn, compressed by zlib at level 9 (a dynamic
// Huffman block); the pixels are rgbaPixel(x, y).
const Bytes kRgbaStream = {
    0x78, 0xDA, 0xA5, 0x92, 0xAB, 0x92, 0xC2, 0x40, 0x10, 0x45, 0x9B, 0x87, 0x88, 0x8C, 0x5C, 0x19,
    0xB1, 0x02, 0x19, 0x89, 0x8C, 0x44, 0xB6, 0x8C, 0x1C, 0x89, 0x1C, 0x19, 0xC7, 0x8D, 0x43, 0x46,
    0x22, 0x5B, 0x22, 0x23, 0x71, 0x1B, 0x89, 0x8C, 0x5C, 0x19, 0xB9, 0xB2, 0xFF, 0xE0, 0xEE, 0x40,
    0x15, 0x1F, 0xC0, 0x20, 0x4E, 0xD5, 0x51, 0xB7, 0xBA, 0x4E, 0xB5, 0x88, 0x08, 0x4A, 0x29, 0x58,
    0x49, 0xC9, 0x5A, 0xBE, 0xD0, 0x48, 0x45, 0x95, 0x1D, 0x83, 0xD4, 0x88, 0xB2, 0x27, 0xA4, 0xE1,
    0x20, 0x07, 0x98, 0x28, 0x47, 0x69, 0x39, 0x49, 0xC0, 0x2C, 0x47, 0x2E, 0x12, 0xE9, 0xD2, 0x61,
    0x25, 0x65, 0xC1, 0x34, 0x20, 0x89, 0x3E, 0x71, 0x7A, 0xD7, 0xD7, 0x69, 0x40, 0x12, 0x7D, 0xE2,
    0x94, 0xE3, 0x1B, 0xA9, 0xCA, 0x55, 0x51, 0x14, 0xA7, 0x84, 0x24, 0xFA, 0x77, 0x7D, 0xFB, 0x5C,
    0x4A, 0x27, 0x25, 0xFA, 0x44, 0x86, 0xEB, 0x8E, 0xA5, 0xD6, 0xA8, 0x74, 0xCF, 0x5A, 0x1B, 0x36,
    0x7A, 0x80, 0xAA, 0x32, 0x68, 0xCB, 0xA8, 0x01, 0xD0, 0x23, 0x07, 0x8D, 0x34, 0xED, 0x30, 0x2A,
    0x38, 0xE9, 0x99, 0xB3, 0x0E, 0x58, 0xF4, 0x42, 0x57, 0xE3, 0x4A, 0x42, 0x8D, 0x9C, 0x78, 0x2F,
    0x5F, 0xE7, 0xC6, 0x7B, 0xF9, 0x46, 0x0E, 0xDF, 0xC8, 0x89, 0xF7, 0xF2, 0xED, 0x73, 0x49, 0x3E,
    0x09, 0x69, 0xCA, 0xD2, 0x5A, 0x56, 0x16, 0x50, 0xDB, 0x91, 0x8D, 0x45, 0xAA, 0x75, 0x08, 0x06,
    0x46, 0x3B, 0x13, 0x36, 0x60, 0xB0, 0x0B, 0xCD, 0x8C, 0xA3, 0x5D, 0x31, 0xD9, 0xC8, 0xD9, 0x6E,
    0x5C, 0x6C, 0x82, 0xDB, 0x3D, 0x45, 0x1C, 0x5B, 0xE6, 0x7E, 0xE1, 0xC3, 0xD7, 0x9F, 0x7C, 0xE1,
    0xC3, 0x37, 0x12, 0xF7, 0x3F, 0xB9, 0x5F, 0xF8, 0xF0, 0xED, 0x73, 0x49, 0x3E, 0x09, 0xE9, 0x1D,
    0x4A, 0x07, 0x2B, 0x3F, 0xB3, 0xF6, 0x01, 0x8D, 0x5F, 0xA8, 0x6E, 0x0C, 0x7E, 0x45, 0xF4, 0x91,
    0xF0, 0x1B, 0x07, 0x9F, 0x60, 0x7E, 0xE7, 0xE8, 0x33, 0x27, 0xFF, 0xC5, 0xEC, 0x0B, 0x17, 0xFF,
    0xA3, 0xBB, 0xE3, 0x1F, 0x6B, 0x96, 0xE2, 0x47,
};

std::uint32_t rgbaPixel(int x, int y) {
    // Alpha is 128 where x + y is a multiple of 3 and 255 elsewhere. Pixel (1, 0) is therefore
    // 0xFF100008 and pixel (0, 0) is 0x80000000. Red follows x, green y and blue their sum, so
    // swapped axes or channels give a different picture.
    const std::uint32_t a = (x + y) % 3 ? 255 : 128;
    return (a << 24) | (std::uint32_t(x * 16) << 16) | (std::uint32_t(y * 16) << 8) |
           std::uint32_t(((x + y) * 8) & 255);
}

// 9 x 7 two-bit palette indices (x + 2y) mod 4, interlaced, each pass filtered, compressed by
// zlib at level 6 (a fixed Huffman block).
const Bytes kPaletteStream = {
    0x78, 0x9C, 0x63, 0x60, 0x60, 0x61, 0x60, 0x60, 0x60, 0x5A, 0xC0, 0x1C, 0xC0, 0xA0,
    0xC4, 0xC0, 0xA8, 0x74, 0x8F, 0xB1, 0x9C, 0x89, 0x81, 0xD9, 0x06, 0x28, 0xB6, 0x71,
    0x63, 0x03, 0xE3, 0x46, 0x86, 0xF3, 0x4C, 0x40, 0x59, 0x00, 0x5D, 0x47, 0x06, 0x3F,
};

// The colours expected for indices 0 to 3. The first three take their alpha from the transparency
// bytes 255, 128 and 0 that the tests pass; the fourth has none and is fully opaque.
const std::uint32_t kPaletteColours[4] = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu};

// A 16-colour and a 2-colour image of the same picture, as older icon files hold them.
Bytes twoImageIcon() {
    std::vector<std::uint32_t> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(static_cast<std::uint32_t>(i * 0x101010));
    return iconFile({
        {2, 2, 2, 1,
         bitmap(
             2, 2, 1, {0x000000, 0xFFFFFF}, [](int x, int) { return std::uint32_t(x); },
             [](int, int) { return false; })},
        {3, 2, 16, 4,
         bitmap(
             3, 2, 4, sixteen, [](int x, int y) { return std::uint32_t(x + 4 * y); },
             [](int x, int y) { return x == 2 && y == 0; })},
    });
}

TEST(IcoReader, ChoosesTheImageForTheDisplay) {
    const Bytes file = twoImageIcon();
    std::vector<IcoEntry> entries;
    ASSERT_TRUE(readIcoDirectory(file.data(), file.size(), entries));
    ASSERT_EQ(entries.size(), 2u);
    // The choice falls on the image with the most colours that the display can still show. With 16
    // colours or more that is the second, with 2 colours the first.
    EXPECT_EQ(chooseIcoEntry(entries, displayColors(4)), 1);
    EXPECT_EQ(chooseIcoEntry(entries, displayColors(8)), 1);
    EXPECT_EQ(chooseIcoEntry(entries, displayColors(1)), 0);
    EXPECT_EQ(chooseIcoEntry(entries, displayColors(32)), 1);
    EXPECT_EQ(chooseIcoEntry({}, 16), -1);
    // With both images at 200 colours, a display of 16 has none it can show, and the answer is -1
    // as for an empty directory.
    entries[0].colorCount = entries[1].colorCount = 200;
    EXPECT_EQ(chooseIcoEntry(entries, displayColors(4)), -1);

    winsys::IconImage image;
    // The colour counts changed above do not disturb decoding, which finds the image by its offset
    // and still gets the depth right.
    ASSERT_TRUE(decodeIcoImage(file.data(), file.size(), entries[1], image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Row 1, column 1 has index 1 + 4 = 5. A picture read upside down would give index 1 here.
    EXPECT_EQ(image.at(1, 1), 0xFF505050u);
    // The masked pixel keeps its colour from index 2; its alpha alone becomes 0.
    EXPECT_EQ(image.at(2, 0), 0x00202020u) << "the mask makes it transparent";
    ASSERT_TRUE(decodeIcoImage(file.data(), file.size(), entries[0], image));
    EXPECT_EQ(image.at(0, 0), 0xFF000000u);
    EXPECT_EQ(image.at(1, 1), 0xFFFFFFFFu);
}

TEST(IcoReader, DecodesTrueColourWithAlphaAndPng) {
    const Bytes alpha = iconFile(
        {{2, 2, 0, 32,
          bitmap(
              2, 2, 32, {}, [](int x, int y) { return 0x40112233u * std::uint32_t(1 + x + y); },
              [](int, int) { return true; })}});
    std::vector<IcoEntry> entries;
    ASSERT_TRUE(readIcoDirectory(alpha.data(), alpha.size(), entries));
    winsys::IconImage image;
    ASSERT_TRUE(decodeIcoImage(alpha.data(), alpha.size(), entries[0], image));
    EXPECT_EQ(image.at(1, 0), 0x40112233u * 2) << "alpha wins over the mask";

    const Bytes rgb =
        iconFile({{2, 1, 0, 24,
                   bitmap(
                       2, 1, 24, {}, [](int x, int) { return x ? 0x0000FFu : 0xFF0000u; },
                       [](int x, int) { return x == 1; })}});
    // The entries are reused from file to file, so reading a directory must replace the old ones;
    // otherwise entries[0] would still describe the previous icon.
    ASSERT_TRUE(readIcoDirectory(rgb.data(), rgb.size(), entries));
    ASSERT_TRUE(decodeIcoImage(rgb.data(), rgb.size(), entries[0], image));
    EXPECT_EQ(image.at(0, 0), 0xFFFF0000u);
    // With 24 bits there is no alpha in the pixel, so the mask decides: the second pixel stays
    // blue with alpha 0.
    EXPECT_EQ(image.at(1, 0), 0x000000FFu);

    const Bytes rgba = iconFile({{16, 16, 0, 32, png(16, 16, 8, 6, false, kRgbaStream)}});
    ASSERT_TRUE(readIcoDirectory(rgba.data(), rgba.size(), entries));
    ASSERT_TRUE(decodeIcoImage(rgba.data(), rgba.size(), entries[0], image));
    ASSERT_EQ(image.width, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.at(x, y), rgbaPixel(x, y)) << x << "," << y;

    const Bytes palette = png(9, 7, 2, 3, true, kPaletteStream,
                              {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, {255, 128, 0});
    // This image goes straight to the PNG decoder, without an icon directory around it. A row of
    // nine 2-bit pixels takes 18 bits and ends inside a byte.
    ASSERT_TRUE(winsys::decodePng(palette.data(), palette.size(), kMaxIconSide, image));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(image.at(x, y), kPaletteColours[(x + 2 * y) % 4]) << x << "," << y;
}

TEST(IcoReader, DamagedFilesAreRefusedNeverOverrun) {
    const Bytes good = iconFile({{16, 16, 0, 32, png(16, 16, 8, 6, false, kRgbaStream)}});
    std::vector<IcoEntry> entries;
    winsys::IconImage image;
    // Cut anywhere before its closing chunk, the image cannot be decoded.
    const std::size_t closingChunk = 12;
    for (std::size_t length = 0; length < good.size() - closingChunk; ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(length));
        // A short cut may already fail in the directory. Where the directory can be read, decoding
        // has to be what refuses the file.
        if (readIcoDirectory(cut.data(), cut.size(), entries) && !entries.empty()) {
            EXPECT_FALSE(decodeIcoImage(cut.data(), cut.size(), entries[0], image)) << length;
        }
    }
    Bytes notIcon = good;
    // Byte 2 is the low byte of the type, which must be 1 for an icon.
    notIcon[2] = 2;
    EXPECT_FALSE(readIcoDirectory(notIcon.data(), notIcon.size(), entries));
    const Bytes huge = twoImageIcon();
    std::vector<IcoEntry> hugeEntries;
    ASSERT_TRUE(readIcoDirectory(huge.data(), huge.size(), hugeEntries));
    Bytes wide = huge;
    const std::size_t header = hugeEntries[1].offset;
    // Bytes 4 to 7 of the bitmap header hold its width. Two bytes of 0xFF turn 3 into 65535, far
    // more pixels than the file has bytes for.
    wide[header + 4] = 0xFF;
    wide[header + 5] = 0xFF;
    EXPECT_FALSE(decodeIcoImage(wide.data(), wide.size(), hugeEntries[1], image));
}

// The committed icons are the seed corpus of the icon reader's fuzz target.
TEST(IcoReader, GoldenIconsMatchTheirMaking) {
    const char* data = std::getenv("VARNOLT_TEST_DATA");
    // The folder of the test data comes from the environment; without it the test stops here
    // instead of building a path from a null pointer.
    ASSERT_NE(data, nullptr);
    const std::string folder = std::string(data) + "/document/icons/";
    const std::vector<std::pair<std::string, Bytes>> golden = {
        {"two_images.ico", twoImageIcon()},
        {"png_rgba.ico", iconFile({{16, 16, 0, 32, png(16, 16, 8, 6, false, kRgbaStream)}})},
        {"png_palette_interlaced.ico",
         iconFile({{9, 7, 4, 2,
                    png(9, 7, 2, 3, true, kPaletteStream,
                        {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, {255, 128, 0})}})},
        {"alpha32.ico",
         iconFile({{2, 2, 0, 32,
                    bitmap(
                        2, 2, 32, {},
                        [](int x, int y) { return 0x40112233u * std::uint32_t(1 + x + y); },
                        [](int, int) { return true; })}})},
    };
    for (const auto& [name, bytes] : golden) {
        // Setting this variable to any value rewrites the files first, so the comparison below
        // then checks what was just written. A normal run must leave it unset.
        if (std::getenv("VARNOLT_UPDATE_GOLDEN")) {
            std::filesystem::create_directories(folder);
            writeFile(folder + name, bytes);
        }
        EXPECT_EQ(readFile(folder + name), bytes) << name;
    }
}

class UserIconTest : public DocumentTest {
protected:
    // Writes an icon file into the test's own folder and returns its full path, the form in which
    // addUserIcon takes it.
    std::string iconAt(const std::string& name, const Bytes& bytes) {
        const std::string path = folder.path(name);
        writeFile(path, bytes);
        return path;
    }
    TempFolder folder;
};

TEST_F(UserIconTest, IconsAreLoadedAddedAndDeleted) {
    const std::string first = iconAt("first.ico", twoImageIcon());
    const std::string second = iconAt("second.ico", twoImageIcon());
    ASSERT_TRUE(addUserIcon(first.c_str()));
    ASSERT_TRUE(addUserIcon(second.c_str()));
    Budget& b = budget();
    // Codes are given out from 1, so the second icon sits at icons[2].
    EXPECT_EQ(b.highestUserIconCode, 2);
    const auto* loaded = winsys::iconImageOf(b.icons[2]);
    ASSERT_NE(loaded, nullptr);
    // The width of 3 shows that the 16-colour image was picked from the file, not the 2-pixel one.
    EXPECT_EQ(loaded->width, 3);
    EXPECT_FALSE(budget().modified);

    // Both files have the same bytes and were both accepted, so an icon counts as already defined
    // by its path, not its content.
    EXPECT_FALSE(addUserIcon(first.c_str()));
    EXPECT_EQ(boxTexts().back(), "Icon file " + first + " & already defined");
    EXPECT_FALSE(addUserIcon(folder.path("missing.ico").c_str()));
    EXPECT_EQ(boxTexts().back(), "Unable to locate file " + folder.path("missing.ico"));
    // Four bytes are too few for the 6-byte header, so the file exists but cannot be read as an
    // icon.
    const std::string bad = iconAt("bad.ico", Bytes{1, 0, 1, 0});
    EXPECT_FALSE(addUserIcon(bad.c_str()));
    EXPECT_EQ(boxTexts().back(), "Unable to read Icon file " + bad);

    // The argument is a position in the list, not a code: position 0 is the icon with code 1.
    ASSERT_TRUE(deleteUserIcon(0));
    EXPECT_EQ(b.icons[1], nullptr);
    EXPECT_EQ(b.userIcons.size(), 1);
    EXPECT_EQ(b.highestUserIconCode, 2) << "codes are not given out again";
}

TEST_F(UserIconTest, TheFortyNinthIconIsRefused) {
    // Starting at 47 lets a single icon take the last code, 48.
    budget().highestUserIconCode = 47;
    const std::string path = iconAt("a.ico", twoImageIcon());
    ASSERT_TRUE(addUserIcon(path.c_str()));
    ASSERT_TRUE(deleteUserIcon(0));
    // The list is empty again, yet the icon is refused, because the limit counts the codes given
    // out and not the icons present.
    EXPECT_FALSE(addUserIcon(path.c_str()));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Maximum number of User-defined Icons reached"});
}

TEST_F(UserIconTest, ReloadedIconsKeepTheirCodesAndMissingOnesAreDropped) {
    const std::string kept = iconAt("kept.ico", twoImageIcon());
    const std::string moved = iconAt("moved.ico", twoImageIcon());
    // The icon that will go missing is added first, so it has code 1 and the one that stays has
    // code 2.
    ASSERT_TRUE(addUserIcon(moved.c_str()));
    ASSERT_TRUE(addUserIcon(kept.c_str()));
    const Bytes saved = encodeBudget(FileForm::compact);
    std::filesystem::remove(moved);
    resetProgram();
    // The messages are loaded again after the reset, so that the load below has its texts for the
    // boxes.
    ASSERT_TRUE(messages().loadDefault());
    const LoadReport report = loadBudget(saved.data(), saved.size());
    ASSERT_EQ(budget().userIcons.size(), 1);
    // The remaining icon is now the first in the list but keeps code 2. Numbering it anew would
    // change the picture of whatever refers to that code.
    EXPECT_EQ(static_cast<UserIcon*>(budget().userIcons.first())->iconCode, 2);
    EXPECT_NE(budget().icons[2], nullptr);
    EXPECT_EQ(budget().highestUserIconCode, 2);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].kind, LoadFinding::iconNotLoaded);
    EXPECT_EQ(boxTexts().back(), "Unable to locate file " + moved);
}

// A path as long as Linux allows is kept whole, through a save and a load; the checkout's own
// folder plays no part.
TEST_F(UserIconTest, LongPathsAreKeptWhole) {
    std::string folderName = folder.path("");
    // Linux limits one name to 255 bytes, so the length is built from many folders of 200 letters.
    while (folderName.size() < 3000)
        folderName += std::string(200, 'd') + "/";
    std::filesystem::create_directories(folderName);
    // iconAt puts the temporary folder in front of the name, so that part is cut off here first.
    const std::string path =
        iconAt(folderName.substr(folder.path("").size()) + "icon.ico", twoImageIcon());
    ASSERT_GT(path.size(), 3000u);
    ASSERT_TRUE(addUserIcon(path.c_str()));
    const Bytes saved = encodeBudget(FileForm::fixed);
    resetProgram();
    ASSERT_TRUE(messages().loadDefault());
    const LoadReport report = loadBudget(saved.data(), saved.size());
    EXPECT_TRUE(report.findings.empty());
    ASSERT_EQ(budget().userIcons.size(), 1);
    EXPECT_EQ(static_cast<UserIcon*>(budget().userIcons.first())->path, path);
    // Saving the loaded budget gives the same bytes again, so nothing of the path was lost or
    // changed on the way.
    EXPECT_EQ(encodeBudget(FileForm::fixed), saved);

    // Longer than any path can be: cut to the longest, which names no file.
    const std::string tooLong = path + std::string(UserIcon::kPathSize, 'x');
    EXPECT_FALSE(addUserIcon(tooLong.c_str()));
    // The description holds at most kPathSize - 1 characters, and what is longer is cut, not
    // refused.
    EXPECT_EQ(UserIcon(tooLong.c_str(), 0).description(),
              tooLong.substr(0, UserIcon::kPathSize - 1));
}

// A damaged file with many icons that cannot be loaded shows each message once, for the first
// icon, with the number of icons it left out.
TEST_F(UserIconTest, ALoadShowsEachIconMessageOnce) {
    const std::string bad = iconAt("bad.ico", Bytes{1, 0, 1, 0});
    Bytes file;
    for (const std::string& path :
         {folder.path("gone1.ico"), bad, folder.path("gone2.ico"), folder.path("gone3.ico")})
        append(file, Sequence().u8(11).longText(path).u8(0).bytes());
    const LoadReport report = loadBudget(file.data(), file.size());
    // The report still has a finding for every icon; just the boxes are gathered into one for each
    // kind of message.
    EXPECT_EQ(report.findings.size(), 4u);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{
                  "Unable to locate file " + folder.path("gone1.ico") + "  (3 icons left out)",
                  "Unable to read Icon file " + bad,
              }));
}

} // namespace
