#include "platform/core/icon_maker.h"

#include <utility>

#include "platform/core/handle_table.h"
#include "platform/core/immortal.h"

namespace winsys {

namespace {

// The maker without a display: each handle is the image itself. It knows its own handles, so
// that a stray handle is refused instead of freed.
class ImageIconMaker final : public IconMaker {
public:
    HICON createIcon(const IconImage& image) override {
        return reinterpret_cast<HICON>(live_.add(std::make_unique<IconImage>(image)));
    }
    BOOL destroyIcon(HICON icon) override { return live_.take(icon) ? TRUE : FALSE; }
    int screenColorBits() override { return 32; }
    const IconImage* imageOf(HICON icon) const { return live_.find(icon); }

private:
    HandleTable<IconImage> live_;
};

// Never destroyed, so that icons released while the program ends still find their maker.
std::unique_ptr<IconMaker>& slot() {
    static Immortal<std::unique_ptr<IconMaker>> maker(makeImageIconMaker());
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
