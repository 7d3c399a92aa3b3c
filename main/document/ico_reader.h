#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/icon_maker.h"

// Windows icon files: a header of three words (0, 1, the number of images), a directory
// entry per image, and at each image's offset either a device-independent bitmap with its
// colour table, colour bits and mask (rows bottom-up), or a PNG image. The reader is pure:
// bytes in, an image out, nothing read past the bytes given.

struct IcoEntry {
    int width = 0; // 1..256 (the directory's 0 means 256)
    int height = 0;
    int colorCount = 0; // as the directory gives it; 0 for 256 colours and more
    int planes = 0;
    int bitCount = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// The largest image side the reader decodes.
inline constexpr int kMaxIconSide = 1024;

// Reads the header and the directory (entries that lie past the end are dropped); false when
// the bytes are not an icon file (reserved word not 0, type not 1, or too short).
bool readIcoDirectory(const std::uint8_t* data, std::size_t size, std::vector<IcoEntry>& entries);

// The number of colours of a screen with `bits` bits per pixel times planes: 2, 16, 256, or
// 32767 for any other depth.
int displayColors(int bits);

// The image the display uses: the first entry with exactly `colors` colours, else the one with
// the most colours below that (the first of equals); -1 when none qualifies.
int chooseIcoEntry(const std::vector<IcoEntry>& entries, int colors);

// Decodes the image of `entry`, whatever it holds: 1, 4 and 8 bits with a colour table, 16,
// 24 and 32 bits (with alpha, or with bit fields), or PNG. False when it is damaged.
bool decodeIcoImage(const std::uint8_t* data, std::size_t size, const IcoEntry& entry,
                    winsys::IconImage& out);
