/*
 * Holds numbered message texts and fills in message formats. Loading replaces the whole table from
 * a set of string resources, and lookups then hand out pointers into it, which stay good until the
 * next load or clear. Formatting does not use the table: it copies a printf-style format and takes
 * one argument from the list for each field.
 */
#include "main/document/message_table.h"

#include <cstdio>
#include <cstring>

#include "platform/core/resources.h"

namespace {

// The filter lists of the file dialogs: their tabs become NULs, as the dialogs expect.
constexpr int kFilterEntries[] = {5, 245};
// Entries are cut where a load buffer of 255 bytes cut them.
constexpr std::size_t kLongestEntry = 254;

} // namespace

bool MessageTable::load(winsys::HINSTANCE library) {
    const winsys::ResourceSet* contents = winsys::libraryContents(library);
    if (!contents) {
        // The old texts go on failure too, so a failed load never leaves another library's
        // messages behind.
        clear();
        return false;
    }
    take(contents->strings);
    return true;
}

bool MessageTable::loadDefault() {
    const auto strings = winsys::LoadLibraryStrings("VNRSCENU");
    if (!strings) {
        clear();
        return false;
    }
    take(*strings);
    return true;
}

// Numbers the set lacks stay empty, and those from kCount up are skipped.
void MessageTable::take(const std::map<winsys::UINT, std::string>& strings) {
    clear();
    for (const auto& [number, text] : strings)
        if (number < static_cast<winsys::UINT>(kCount))
            texts_[number].assign(text, 0, kLongestEntry);
    for (int n : kFilterEntries)
        for (char& c : texts_[static_cast<std::size_t>(n)])
            if (c == '\t')
                c = '\0';
}

void MessageTable::clear() {
    for (std::string& text : texts_)
        text.clear();
}

const char* MessageTable::text(int number) const {
    // A number out of range gives an empty string, never null, so the result can be used as text
    // directly.
    if (number < 0 || number >= kCount)
        return "";
    return texts_[static_cast<std::size_t>(number)].c_str();
}

std::string formatMessage(const char* format, std::initializer_list<MessageArg> args) {
    std::string out;
    if (!format)
        return out;
    auto next = args.begin();
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        // Rebuild the field from what was parsed, so that snprintf only ever sees a field it
        // can fill from the argument in hand.
        std::string spec = "%";
        // strchr() also finds the closing NUL, so the character is tested for it first, here and
        // at the conversion.
        while (*p && std::strchr("-+ #0", *p))
            spec += *p++;
        int width = 0;
        // Once the width reaches 1000 further digits are skipped, not added, which keeps it from
        // overflowing: 12345 becomes 1234.
        while (*p >= '0' && *p <= '9')
            width = width < 1000 ? width * 10 + (*p++ - '0') : (++p, width);
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            while (*p >= '0' && *p <= '9')
                precision = precision < 1000 ? precision * 10 + (*p++ - '0') : (++p, precision);
        }
        while (*p == 'l' || *p == 'h')
            ++p;
        const char conversion = *p;
        if (!conversion || !std::strchr("sidcuxX", conversion)) {
            // Of "%5q" the "%5" is copied as it stands, and the q then follows as plain text.
            out.append(start, static_cast<std::size_t>(p - start));
            continue;
        }
        ++p;
        if (width)
            spec += std::to_string(width);
        if (precision >= 0)
            spec += "." + std::to_string(precision);
        // With no arguments left a field produces nothing. An argument of the wrong kind also
        // prints nothing but is used up, so later fields keep their own arguments.
        if (next == args.end())
            continue;
        const MessageArg& arg = *next++;
        char buffer[2048];
        int written = -1;
        if (conversion == 's') {
            if (const auto* text = std::get_if<const char*>(&arg)) {
                spec += 's';
                written = std::snprintf(buffer, sizeof buffer, spec.c_str(), *text ? *text : "");
                if (written >= static_cast<int>(sizeof buffer)) {
                    // Longer than the buffer: the text itself is wanted whole.
                    std::string whole(static_cast<std::size_t>(written) + 1, '\0');
                    std::snprintf(whole.data(), whole.size(), spec.c_str(), *text ? *text : "");
                    whole.pop_back();
                    out += whole;
                    continue;
                }
            }
        } else if (const auto* number = std::get_if<long>(&arg)) {
            if (conversion == 'c') {
                out += static_cast<char>(*number);
                continue;
            }
            // Numbers are held as long, so the field gets an l whatever size letter the format
            // had: "%05d" with 42 becomes "%05ld" and gives 00042.
            spec += 'l';
            spec += conversion == 'i' ? 'd' : conversion;
            written = std::snprintf(buffer, sizeof buffer, spec.c_str(), *number);
        }
        if (written > 0)
            out.append(buffer, static_cast<std::size_t>(std::min<int>(written, sizeof buffer - 1)));
    }
    return out;
}
