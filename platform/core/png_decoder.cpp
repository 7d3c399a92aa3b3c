#include "platform/core/png_decoder.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

#include "platform/core/byte_reader.h"

namespace winsys {

namespace {

// libpng reads from the image's bytes; running out of them is an error, as a cut file is.
void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<ByteReader*>(png_get_io_ptr(png));
    const std::uint8_t* bytes = source->take(length);
    if (bytes == nullptr)
        png_error(png, "cut short");
    std::memcpy(out, bytes, length);
}

void fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Reads the image as 8-bit RGBA rows into `rgba`, every colour type, depth and interlace
// expanded by libpng; 16-bit samples keep their high byte. libpng's errors come back here by
// longjmp, so nothing in this function may need destroying: what it fills belongs to the caller.
bool readRgba(png_structp png, png_infop info, ByteReader& source, int maxSide,
              std::vector<std::uint8_t>& rgba, std::vector<png_bytep>& rows, png_uint_32& width,
              png_uint_32& height) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readBytes);
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    // Icon files seen in use carry checksums that are wrong now and then; the pixels are
    // still read, as the program always did.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    return true;
}

} // namespace

bool isPng(const std::uint8_t* data, std::size_t size) {
    return size >= sizeof kPngSignature &&
           std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

bool decodePng(const std::uint8_t* data, std::size_t size, int maxSide, IconImage& out) {
    if (!isPng(data, size))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    ByteReader source(data, size);
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    const bool read = info && readRgba(png, info, source, maxSide, rgba, rows, width, height);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read || width == 0 || height == 0)
        return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = rgba.data() + i * 4;
        out.pixels[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                        (std::uint32_t{p[1]} << 8) | p[2];
    }
    return true;
}

} // namespace winsys
