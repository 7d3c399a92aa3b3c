/*
 * Loads user icons from their files and adds or deletes their records. Loading reads the file,
 * picks the image that suits the screen's colors, decodes it and stores the handle in the budget's
 * icon table under the record's code. Adding checks for a duplicate first, then loads, and puts
 * the record in the list last, so a file that cannot be loaded never reaches the list.
 */
#include "main/document/user_icons.h"

#include <vector>

#include "main/document/ico_reader.h"
#include "main/document/program_state.h"
#include "main/document/user_icon.h"
#include "platform/core/files.h"
#include "platform/core/prompts.h"

namespace {

constexpr winsys::UINT kWarning = winsys::MB_OK | winsys::MB_ICONEXCLAMATION;

} // namespace

winsys::HICON loadIcon(UserIcon& icon, IconMessage* held) {
    auto fail = [&](int number, bool namesPath) -> winsys::HICON {
        const char* path = namesPath ? icon.path : "";
        if (held)
            *held = IconMessage{number, kWarning, path};
        else
            showMessage(number, kWarning, {path});
        return nullptr;
    };
    Budget& b = budget();
    // Only a record without a code needs a free one; a record that already has its code can be
    // loaded again even when all 48 are taken.
    if (icon.iconCode == 0 && b.highestUserIconCode >= UserIcon::kMaxCode)
        return fail(msg::kMaximumUserIcons, false);
    if (!winsys::fileExists(icon.path))
        return fail(msg::kUnableToLocate, true);
    std::vector<std::uint8_t> bytes;
    std::vector<IcoEntry> entries;
    if (winsys::readWholeFile(icon.path, bytes, kMaxIconFileBytes) != winsys::ReadResult::ok ||
        !readIcoDirectory(bytes.data(), bytes.size(), entries))
        return fail(msg::kUnableToReadIcon, true);
    const int chosen = chooseIcoEntry(entries, displayColors(winsys::screenColorBits()));
    if (chosen < 0)
        return fail(msg::kIconColorsNotSupported, false);
    winsys::IconImage image;
    if (!decodeIcoImage(bytes.data(), bytes.size(), entries[static_cast<std::size_t>(chosen)],
                        image))
        return fail(msg::kUnableToReadIcon, true);
    winsys::HICON handle = winsys::CreateIconFromImage(image);
    if (!handle)
        return fail(msg::kUnableToReadIcon, true);
    // The code is given once the handle exists, so a failed load uses none up. With a highest code
    // of 4, the next new icon gets 5, and 5 becomes the highest.
    if (icon.iconCode == 0)
        icon.iconCode = static_cast<std::uint8_t>(++b.highestUserIconCode);
    auto& slot = b.icons[icon.iconCode];
    // Two records of a damaged file can share a code: the later icon takes the place.
    if (slot)
        winsys::DestroyUserIcon(slot);
    slot = handle;
    return handle;
}

bool addUserIcon(const char* path) {
    Budget& b = budget();
    UserIcon candidate(path, 0);
    const std::string text = candidate.listText();
    if (b.userIcons.findOther(text.c_str(), nullptr, nullptr)) {
        showMessage(msg::kIconAlreadyDefined, winsys::MB_OK | winsys::MB_ICONSTOP, {text.c_str()});
        return false;
    }
    UserIcon* icon = b.make<UserIcon>(candidate);
    if (!icon) {
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        return false;
    }
    if (!loadIcon(*icon)) {
        // The record was made before loading was tried and belongs to no list yet, so it has to be
        // destroyed here.
        destroyRecord(icon);
        return false;
    }
    if (!icon->insertInto(b.userIcons)) {
        destroyRecord(icon);
        showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
        return false;
    }
    return true;
}

bool deleteUserIcon(int index) {
    RecordList& list = budget().userIcons;
    BudgetRecord* record = list.recordAt(index);
    if (!record)
        return false;
    // Taken out of the list first, so that the list never refers to a destroyed record.
    record->removeFrom(list);
    destroyRecord(record);
    return true;
}
