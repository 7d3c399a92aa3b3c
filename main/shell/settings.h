#pragma once

#include <array>
#include <string>

#include "platform/core/types.h"

// The settings kept in WIN.INI's section "Varnolt" besides the option switches (which live in
// the document's Options): the recent-file list and the screen font of reports. They are read
// once at start-up and written back when the frame closes.

// The recent-file list, most recent first.
class RecentFiles {
public:
    static constexpr int kMax = 4;
    // Paths here are POSIX paths, often longer than the 79 characters of a DOS name; one cut
    // short would name another file, so a whole path is kept up to the system's limit.
    static constexpr std::size_t kNameLimit = 4095;

    // Puts `name` at the top: an entry equal to it moves up, a new one pushes the others
    // down and, when the list is full, the oldest drops off.
    void putFirst(const std::string& name);
    void clear();

    int count() const { return count_; }
    const std::string& at(int index) const { return names_[static_cast<std::size_t>(index)]; }

    // Appends a name read from WIN.INI below the others (start-up only).
    void appendRead(const std::string& name);

private:
    std::array<std::string, kMax> names_{};
    int count_ = 0;
};

struct ShellSettings {
    RecentFiles recent;
    std::string screenTypeFace; // up to 31 characters
    int screenTypeSize = 0;     // points
    int printTypeSize = 0;      // read and written back unchanged
};

ShellSettings& shellSettings();

// Reads the switches into options() and the rest into shellSettings(), in the order and with
// the defaults of the program's settings table.
void readSettings();
// Writes every setting back; FILENAME keys beyond the list's count are left as they are.
void writeSettings();

// The resource library named for the user's language: "VNRSC" + the upper-cased "sLanguage"
// of "intl" (at most three characters).
std::string resourceLibraryName();
// Loads the library for the user's language, or the English "VNRSCENU" when that language
// has none; null when neither can be loaded.
winsys::HINSTANCE loadResourceLibrary();

// A text cut to what a buffer of `size` bytes holds with its terminator.
std::string cutTo(const std::string& text, std::size_t size);
