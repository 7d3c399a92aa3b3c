/*
 * Converts between the program's Windows-1252 bytes and Qt's UTF-16, and copies strings into the
 * caller's fixed buffers. Both directions map one byte to one UTF-16 unit, so lengths and
 * positions agree on both sides.
 */
#include <QString>

#include <cstring>

#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

// The characters Windows-1252 puts where Latin-1 has control codes; 0 where it has none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char toByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // Searches the table backwards: 0x20AC sits at index 0 and so becomes byte 0x80. The zero test
    // keeps the gaps from matching.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c && c != 0)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString toQt(const char* text, int length) {
    if (!text)
        return {};
    // A negative length means the text ends at its first null byte.
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        char16_t c = byte;
        if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
            c = kHighControls[byte - 0x80];
        out.append(QChar(c));
    }
    return out;
}

QString toQt(const std::string& text) {
    return toQt(text.data(), static_cast<int>(text.size()));
}

std::string fromQt(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        out.push_back(toByte(c.unicode()));
    return out;
}

// Cuts the text to fit and ends it with a null, which the returned count leaves out: ten
// characters into a size of 4 copy three and return 3.
int copyOut(const std::string& text, char* out, int size) {
    if (!out || size <= 0)
        return 0;
    int n =
        static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1)));
    std::memcpy(out, text.data(), static_cast<std::size_t>(n));
    out[n] = '\0';
    return n;
}

} // namespace winsys::qt
