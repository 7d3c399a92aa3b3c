#pragma once

#include <cstdint>

#include "main/document/budget_record.h"

// An icon file the user named for categories. The budget file keeps the path and the code;
// the image is read from the file again at each load.
class UserIcon final : public BudgetRecord {
public:
    // A whole Linux path (PATH_MAX with its NUL), as the budget's own file name may be; the
    // file stores it with a 16-bit length.
    static constexpr int kPathSize = 4096;
    static constexpr int kMaxCode = 48;

    UserIcon() = default;
    UserIcon(const char* pathText, std::uint8_t code);
    UserIcon(const UserIcon&) = default;
    UserIcon& operator=(const UserIcon&) = default;

    std::uint8_t recordType() const override { return kUserIconRecord; }
    const char* description() const override { return path; }
    void setDescription(const char* text) override;
    // Whether `text` begins with this icon's path.
    bool matches(const char* text, const Date* date) const override;
    std::string listText() const override;
    int edit(winsys::HWND) override { return 0; }
    int write(RecordWriter& out) const override;
    const char* sortKey() const override { return path; }
    // Destroys the icon held for this record's code and clears its entry.
    void releaseOwned() override;

    // Cut to kPathSize - 1 characters and kept in the record store, as a note is; false when
    // no room was left (the path is then empty).
    bool setPath(const char* text);

    // Never null.
    const char* path = "";
    // 0 until the icon is first loaded, then 1..48.
    std::uint8_t iconCode = 0;
};
