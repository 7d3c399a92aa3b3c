#include "platform/core/icon_maker.h"

#include <set>
#include <utility>

namespace winsys {

namespace {

// The maker without a display: each handle is the image itself. It knows its own handles, so
// that a stray handle is refused instead of freed.
class ImageIconMaker final : public IconMaker {
public:
    ~ImageIconMaker() override {
        for (IconImage* image : live_)
            delete image;
    }
    HICON createIcon(const IconImage& image) override {
        auto* copy = new IconImage(image);
        live_.insert(copy);
        return reinterpret_cast<HICON>(copy);
    }
    BOOL destroyIcon(HICON icon) override {
        auto* image = reinterpret_cast<IconImage*>(icon);
        if (!live_.erase(image))
            return FALSE;
        delete image;
        return TRUE;
    }
    int screenColorBits() override { return 32; }
    const IconImage* imageOf(HICON icon) const {
        auto* image = reinterpret_cast<IconImage*>(icon);
        return live_.count(image) ? image : nullptr;
    }

private:
    std::set<IconImage*> live_;
};

// Never destroyed, so that icons released while the program ends still find their maker.
std::unique_ptr<IconMaker>& slot() {
    static auto* maker = new std::unique_ptr<IconMaker>(makeImageIconMaker());
    return *maker;
}

} // namespace

std::unique_ptr<IconMaker> makeImageIconMaker() {
    return std::make_unique<ImageIconMaker>();
}

IconMaker& iconMaker() {
    return *slot();
}

std::unique_ptr<IconMaker> installIconMaker(std::unique_ptr<IconMaker> maker) {
    if (!maker)
        maker = makeImageIconMaker();
    return std::exchange(slot(), std::move(maker));
}

HICON CreateIconFromImage(const IconImage& image) {
    return iconMaker().createIcon(image);
}

BOOL DestroyUserIcon(HICON icon) {
    return icon ? iconMaker().destroyIcon(icon) : FALSE;
}

int screenColorBits() {
    return iconMaker().screenColorBits();
}

const IconImage* iconImageOf(HICON icon) {
    const auto* maker = dynamic_cast<const ImageIconMaker*>(&iconMaker());
    return maker ? maker->imageOf(icon) : nullptr;
}

} // namespace winsys
