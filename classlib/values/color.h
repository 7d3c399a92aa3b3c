#pragma once

#include <cstdint>

#include "platform/gui/gdi.h"

// A red-green-blue colour.
class Color {
public:
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    constexpr Color() = default; // black
    constexpr Color(std::uint8_t redValue, std::uint8_t greenValue, std::uint8_t blueValue)
        : red(redValue), green(greenValue), blue(blueValue) {}

    friend bool operator==(const Color&, const Color&) = default;

    // The Windows colour value: red in bits 0..7, green in 8..15, blue in 16..23.
    constexpr std::uint32_t MakeColorRef() const {
        return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
               (static_cast<std::uint32_t>(blue) << 16);
    }

    // A new solid brush of this colour; the caller owns it and deletes it with DeleteObject.
    winsys::HBRUSH MakeBrush() const;
};
