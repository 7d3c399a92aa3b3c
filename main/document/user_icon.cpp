/*
 * Implements the record of one user icon. The path is copied into storage from the budget, while
 * the image handle stays out of the record, in the budget's icon table under the record's code, so
 * releasing the icon goes through that code.
 */
#include "main/document/user_icon.h"

#include <cstring>

#include "main/document/program_state.h"
#include "main/document/record_format.h"

UserIcon::UserIcon(const char* pathText, std::uint8_t code) : iconCode(code) {
    setPath(pathText);
}

bool UserIcon::setPath(const char* text) {
    path = "";
    if (!text || !*text)
        return true;
    const std::size_t length = strnlen(text, kPathSize - 1);
    auto* block = static_cast<char*>(budget().allocate(length + 1, 1));
    if (!block)
        return false;
    std::memcpy(block, text, length);
    block[length] = '\0';
    path = block;
    return true;
}

void UserIcon::setDescription(const char* text) {
    setPath(text);
}

bool UserIcon::matches(const char* text, const Date*) const {
    return text && std::strncmp(text, path, std::strlen(path)) == 0;
}

std::string UserIcon::listText() const {
    // The owner-drawn list draws the icon of the code after "&".
    std::string line = path;
    line += " &";
    // A code of 0 appends a NUL here, so the line read through c_str() then ends after " &".
    line += static_cast<char>(iconCode);
    return line;
}

int UserIcon::write(RecordWriter& out) const {
    ByteWriter bytes;
    encodeUserIcon(bytes, *this);
    return out.send(bytes);
}

void UserIcon::releaseOwned() {
    // Code 0 has no table entry of its own, and codes above 48 are never given out.
    if (iconCode == 0 || iconCode > kMaxCode)
        return;
    auto& icon = budget().icons[iconCode];
    if (icon) {
        winsys::DestroyUserIcon(icon);
        icon = nullptr;
    }
}
