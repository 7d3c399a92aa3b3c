/*
 * Moves the program's options between memory and one profile section, maintains the recent files
 * list and picks the resource library by language. Reading fills the shared options and shell
 * settings, and writing stores them under the same keys, so a key must be spelled alike in both.
 * Recent files are numbered from the newest, starting at FILENAME1.
 */
#include "main/shell/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "main/document/program_state.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"

namespace {

constexpr const char* kSection = "Varnolt";
constexpr std::size_t kFaceSize = 32;

// A switch is on only when its first three characters are exactly "YES".
bool readSwitch(const char* key, const char* def) {
    // The buffer holds three characters and the terminator, so "YES1" is cut to "YES" and counts
    // as on, while "yes" and "Y" are off.
    char value[4] = {};
    winsys::GetProfileString(kSection, key, def, value, sizeof value);
    return std::strcmp(value, "YES") == 0;
}

void writeSwitch(const char* key, bool on) {
    winsys::WriteProfileString(kSection, key, on ? "YES" : "NO");
}

void writeInt(const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    winsys::WriteProfileString(kSection, key, text);
}

} // namespace

std::string cutTo(const std::string& text, std::size_t size) {
    // The size counts a terminator, as for a C buffer: size 5 cuts "budget" to "budg". Zero is
    // handled apart because size - 1 would wrap round to a huge number.
    return size == 0 ? std::string() : text.substr(0, std::min(text.size(), size - 1));
}

void RecentFiles::putFirst(const std::string& raw) {
    // Cut before the search, since stored names are cut too; a longer name would otherwise never
    // match its own entry and would be added again.
    const std::string name = raw.substr(0, std::min(raw.size(), kNameLimit));
    int found = -1;
    for (int i = 0; i < count_; ++i)
        if (names_[static_cast<std::size_t>(i)] == name)
            found = i;
    if (found == 0)
        return;
    int last = found; // the entry the others move down over
    // A new name takes a fresh slot while there is room; in a full list the last entry is the one
    // overwritten.
    if (found < 0) {
        if (count_ < kMax)
            ++count_;
        last = count_ - 1;
    }
    // Runs from the end down so that each entry is copied before it is overwritten. With A, B, C
    // and C put first, last is 2 and the result is C, A, B.
    for (int i = last; i > 0; --i)
        names_[static_cast<std::size_t>(i)] = names_[static_cast<std::size_t>(i - 1)];
    names_[0] = name;
}

void RecentFiles::clear() {
    names_ = {};
    count_ = 0;
}

void RecentFiles::appendRead(const std::string& name) {
    // Appending keeps the stored order, which putFirst would reverse. The + 1 is for the
    // terminator that cutTo counts.
    if (count_ < kMax && !name.empty())
        names_[static_cast<std::size_t>(count_++)] = cutTo(name, kNameLimit + 1);
}

ShellSettings& shellSettings() {
    return programPart<ShellSettings>();
}

void readSettings() {
    Options& o = options();
    ShellSettings& s = shellSettings();
    o.autoSave = readSwitch("AUTOSAVE", "NO");
    o.autoReport = readSwitch("AUTOREPORT", "NO");
    o.warnBudget = readSwitch("WARNBUDGET", "NO");
    o.createBackup = readSwitch("CREATEBACKUP", "NO");
    char face[kFaceSize] = {};
    winsys::GetProfileString(kSection, "ScreenTypeFace", "", face, sizeof face);
    s.screenTypeFace = face;
    o.showToolbar = readSwitch("SHOWTOOLBAR", "YES");
    o.allowDups = readSwitch("ALLOWDUPS", "NO");
    o.useLastTranDate = readSwitch("USELASTTRANDATE", "NO");
    o.compress = readSwitch("COMPRESS", "NO");
    o.showIcons = readSwitch("SHOWICONS", "YES");
    o.printChecks = readSwitch("PrintChecks", "NO");

    // Emptied first so that reading again replaces the list instead of adding to it.
    s.recent.clear();
    for (int i = 1; i <= RecentFiles::kMax; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "FILENAME%d", i);
        char name[RecentFiles::kNameLimit + 1] = {};
        winsys::GetProfileString(kSection, key, "", name, sizeof name);
        // The first empty entry ends the list: with FILENAME1 and FILENAME3 but no FILENAME2, only
        // one file is read.
        if (name[0] == '\0')
            break;
        s.recent.appendRead(name);
    }
    s.screenTypeSize = static_cast<int>(winsys::GetProfileInt(kSection, "ScreenTypeSize", 0));
    s.printTypeSize = static_cast<int>(winsys::GetProfileInt(kSection, "PrintTypeSize", 0));
}

void writeSettings() {
    const Options& o = options();
    const ShellSettings& s = shellSettings();
    writeSwitch("AUTOSAVE", o.autoSave);
    writeSwitch("AUTOREPORT", o.autoReport);
    writeSwitch("WARNBUDGET", o.warnBudget);
    writeSwitch("CREATEBACKUP", o.createBackup);
    winsys::WriteProfileString(kSection, "ScreenTypeFace", s.screenTypeFace.c_str());
    writeInt("ScreenTypeSize", s.screenTypeSize);
    writeInt("PrintTypeSize", s.printTypeSize);
    writeSwitch("SHOWTOOLBAR", o.showToolbar);
    writeSwitch("ALLOWDUPS", o.allowDups);
    writeSwitch("USELASTTRANDATE", o.useLastTranDate);
    writeSwitch("COMPRESS", o.compress);
    writeSwitch("SHOWICONS", o.showIcons);
    writeSwitch("PrintChecks", o.printChecks);
    for (int i = 0; i < s.recent.count(); ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "FILENAME%d", i + 1);
        winsys::WriteProfileString(kSection, key, s.recent.at(i).c_str());
    }
}

std::string resourceLibraryName() {
    // Room for a three-letter code: "deu" gives "VNRSCDEU", and a missing setting gives
    // "VNRSCENU".
    char language[4] = {};
    winsys::GetProfileString("intl", "sLanguage", "enu", language, sizeof language);
    std::string name = "VNRSC";
    for (const char* c = language; *c; ++c)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return name;
}

winsys::HINSTANCE loadResourceLibrary() {
    const std::string name = resourceLibraryName();
    // The prefix alone has five characters, so an empty language code skips the first attempt. The
    // fallback can fail as well, so the result may be null.
    if (name.size() > 5)
        if (winsys::HINSTANCE library = winsys::LoadLibrary(name.c_str()))
            return library;
    return winsys::LoadLibrary("VNRSCENU");
}
