#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The deflate decompressor that PNG images in icon files need. Outside bytes: every length is
// checked, the output never grows past `maxOutput`, and a damaged stream is refused.

// Inflates a zlib stream (two header bytes, deflate blocks, the checksum is not verified)
// into `out`. False when the stream is damaged or would exceed `maxOutput` bytes.
bool inflateZlib(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                 std::size_t maxOutput);
