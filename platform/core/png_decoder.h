#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/icon_maker.h"

// PNG images, as icon files hold them for their larger sizes and resource libraries for their
// bitmaps: every colour type and bit depth, interlaced or not, decoded by libpng into 32-bit
// colour with alpha.
namespace winsys {

inline constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool isPng(const std::uint8_t* data, std::size_t size);

// False when the bytes are no PNG, are damaged, or the image is wider or taller than
// `maxSide` pixels.
bool decodePng(const std::uint8_t* data, std::size_t size, int maxSide, IconImage& out);

} // namespace winsys
