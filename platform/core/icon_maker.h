#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/types.h"

// Icons made from images that the program decoded itself (the user's .ICO files). The
// document has no screen: it hands the decoded image to the icon maker in force, which the Qt
// part replaces with one that makes real icons. The default maker keeps the image in the
// handle, so that tests and tools without a display can look at what was decoded.
namespace winsys {

using HICON = struct HICON__*; // the handle of platform/gui/gdi.h

// An image in 32-bit colour with alpha: 0xAARRGGBB, not premultiplied, top row first.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

class IconMaker {
public:
    virtual ~IconMaker() = default;
    // Null when no icon can be made.
    virtual HICON createIcon(const IconImage& image) = 0;
    virtual BOOL destroyIcon(HICON icon) = 0;
    // Bits per pixel times colour planes of the screen.
    virtual int screenColorBits() = 0;
};

IconMaker& iconMaker();
// Replaces the maker (null puts the default back) and returns the previous one.
std::unique_ptr<IconMaker> installIconMaker(std::unique_ptr<IconMaker> maker);
std::unique_ptr<IconMaker> makeImageIconMaker();

HICON CreateIconFromImage(const IconImage& image);
BOOL DestroyUserIcon(HICON icon);
int screenColorBits();

// The image held by an icon of the default maker; null for any other handle.
const IconImage* iconImageOf(HICON icon);

} // namespace winsys
