#include "platform/core/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/ini_file.h"
#include "platform/core/intl.h"
#include "platform/core/text.h"

namespace winsys {

namespace {

// Far more than any WIN.INI holds, even one listing many thousands of printers; a file larger
// than this is not read (and so never replaced).
constexpr std::size_t kMaxProfileBytes = 64 * 1024 * 1024;

// The file as it stands, only when it is a regular file: a pipe or a device named as WIN.INI
// would block or never end. A missing file reads as empty; `readable` says whether the file
// may be replaced by one that changes only what the program set.
IniFile readProfile(bool* readable = nullptr) {
    std::vector<std::uint8_t> bytes;
    const ReadResult result = readWholeFile(profilePath().c_str(), bytes, kMaxProfileBytes);
    if (readable)
        *readable = result == ReadResult::ok || result == ReadResult::missing;
    if (result != ReadResult::ok)
        return IniFile::parse("");
    return IniFile::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Written beside the old file and renamed over it, so that a full disk never leaves a
// half-written WIN.INI behind. A link is written through to its target, and the file keeps
// its permissions.
bool writeProfile(const IniFile& file) {
    const std::string path = profilePath();
    std::error_code ec;
    if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ec);
    const std::string text = file.text();
    SafeFileWriter writer;
    return writer.create(path.c_str()) && writer.write(text.data(), text.size()) && writer.commit();
}

int copyCut(const std::string& text, char* out, int size) {
    if (!out || size <= 0)
        return 0;
    int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::memcpy(out, text.data(), static_cast<std::size_t>(n));
    out[n] = '\0';
    return n;
}

// The keys as one block, each ended by NUL and the block by a second NUL. When the block
// does not fit it is cut and still ends in two NULs, and the result is size - 2.
int copyKeyList(const std::vector<std::string>& keys, char* out, int size) {
    if (!out || size <= 0)
        return 0;
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    std::string block;
    for (const auto& key : keys) {
        block += key;
        block += '\0';
    }
    if (static_cast<int>(block.size()) + 1 <= size) {
        std::memcpy(out, block.data(), block.size());
        out[block.size()] = '\0';
        return static_cast<int>(block.size());
    }
    std::memcpy(out, block.data(), static_cast<std::size_t>(size - 2));
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

ProfileSectionSource sectionSource = nullptr;

std::optional<std::string> lookUp(const char* section, const char* key) {
    if (auto value = readProfile().value(section, key))
        return value;
    if (equalNoCase(section, "intl"))
        return localeIntlValue(key);
    std::vector<std::pair<std::string, std::string>> entries;
    if (sectionSource && sectionSource(section, entries)) {
        for (const auto& [name, value] : entries) {
            if (equalNoCase(name.c_str(), key))
                return value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> keyList(const char* section) {
    std::vector<std::string> keys = readProfile().keys(section);
    std::vector<std::pair<std::string, std::string>> entries;
    if (keys.empty() && sectionSource && sectionSource(section, entries)) {
        for (const auto& entry : entries)
            keys.push_back(entry.first);
    }
    return keys;
}

} // namespace

std::string profilePath() {
    if (const char* path = std::getenv("VARNOLT_WININI"); path && *path)
        return path;
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = ".";
    return base + "/varnolt/WIN.INI";
}

void setProfileSectionSource(ProfileSectionSource source) {
    sectionSource = source;
}

int GetProfileString(const char* section, const char* key, const char* def, char* out, int size) {
    if (!section)
        return copyCut("", out, size);
    if (!key)
        return copyKeyList(keyList(section), out, size);
    if (auto value = lookUp(section, key))
        return copyCut(*value, out, size);
    return copyCut(def ? def : "", out, size);
}

UINT GetProfileInt(const char* section, const char* key, int def) {
    if (!section || !key)
        return static_cast<UINT>(def);
    auto value = lookUp(section, key);
    if (!value)
        return static_cast<UINT>(def);
    const char* p = value->c_str();
    bool negative = *p == '-';
    if (negative)
        ++p;
    UINT n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        n = n * 10 + static_cast<UINT>(*p - '0');
    return negative ? 0u - n : n;
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
    if (!section)
        return FALSE;
    bool readable = false;
    IniFile file = readProfile(&readable);
    // A WIN.INI that exists but cannot be read is the user's, whole: writing only our keys
    // would lose every other setting in it.
    if (!readable)
        return FALSE;
    if (!key)
        file.removeSection(section);
    else if (!value)
        file.removeKey(section, key);
    else
        file.set(section, key, value);
    return writeProfile(file) ? TRUE : FALSE;
}

} // namespace winsys
