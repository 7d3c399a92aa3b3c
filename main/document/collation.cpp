#include "main/document/collation.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The weights of one character: primary (which symbol, digit or letter), secondary (which
// accent), tertiary (lower case 0, upper case 1). Hyphen and apostrophe are left out of the
// first three levels.
struct Weight {
    std::uint16_t primary = 0;
    std::uint8_t accent = 0;
    std::uint8_t upper = 0;
    bool ignorable = false;
};

// Windows-1252 letters beyond ASCII: the base letter, its accent rank and case.
struct Accented {
    unsigned char code;
    char base;
    std::uint8_t accent;
};

constexpr Accented kAccented[] = {
    {0x83, 'f', 1}, {0x8A, 'S', 2}, {0x8C, 'O', 9}, {0x8E, 'Z', 2}, {0x9A, 's', 2}, {0x9C, 'o', 9},
    {0x9E, 'z', 2}, {0x9F, 'Y', 4}, {0xAA, 'a', 8}, {0xBA, 'o', 8}, {0xC0, 'A', 1}, {0xC1, 'A', 2},
    {0xC2, 'A', 3}, {0xC3, 'A', 5}, {0xC4, 'A', 4}, {0xC5, 'A', 6}, {0xC6, 'A', 9}, {0xC7, 'C', 7},
    {0xC8, 'E', 1}, {0xC9, 'E', 2}, {0xCA, 'E', 3}, {0xCB, 'E', 4}, {0xCC, 'I', 1}, {0xCD, 'I', 2},
    {0xCE, 'I', 3}, {0xCF, 'I', 4}, {0xD0, 'D', 9}, {0xD1, 'N', 5}, {0xD2, 'O', 1}, {0xD3, 'O', 2},
    {0xD4, 'O', 3}, {0xD5, 'O', 5}, {0xD6, 'O', 4}, {0xD8, 'O', 7}, {0xD9, 'U', 1}, {0xDA, 'U', 2},
    {0xDB, 'U', 3}, {0xDC, 'U', 4}, {0xDD, 'Y', 2}, {0xDF, 's', 9}, {0xE0, 'a', 1}, {0xE1, 'a', 2},
    {0xE2, 'a', 3}, {0xE3, 'a', 5}, {0xE4, 'a', 4}, {0xE5, 'a', 6}, {0xE6, 'a', 9}, {0xE7, 'c', 7},
    {0xE8, 'e', 1}, {0xE9, 'e', 2}, {0xEA, 'e', 3}, {0xEB, 'e', 4}, {0xEC, 'i', 1}, {0xED, 'i', 2},
    {0xEE, 'i', 3}, {0xEF, 'i', 4}, {0xF0, 'd', 9}, {0xF1, 'n', 5}, {0xF2, 'o', 1}, {0xF3, 'o', 2},
    {0xF4, 'o', 3}, {0xF5, 'o', 5}, {0xF6, 'o', 4}, {0xF8, 'o', 7}, {0xF9, 'u', 1}, {0xFA, 'u', 2},
    {0xFB, 'u', 3}, {0xFC, 'u', 4}, {0xFD, 'y', 2}, {0xFF, 'y', 4},
};

// Thorn sorts after z, as a letter of its own.
constexpr unsigned char kThornUpper = 0xDE;
constexpr unsigned char kThornLower = 0xFE;

// Symbols come first, then digits, then letters; within the symbols the ASCII punctuation in
// the order Windows gives it, then the other symbols by code.
constexpr char kPunctuationOrder[] = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

constexpr std::uint16_t kDigitBase = 0x200;
constexpr std::uint16_t kLetterBase = 0x300;

std::array<Weight, 256> makeWeights() {
    std::array<Weight, 256> table{};
    // Control characters and anything not placed below keep their code as a low weight.
    for (int c = 0; c < 256; ++c)
        table[c].primary = static_cast<std::uint16_t>(0x100 + c);
    for (int c = 1; c < 0x20; ++c)
        table[c].primary = static_cast<std::uint16_t>(c);
    std::uint16_t rank = 0x20;
    for (const char* p = kPunctuationOrder; *p; ++p)
        table[static_cast<unsigned char>(*p)].primary = rank++;
    for (int c = '0'; c <= '9'; ++c)
        table[c].primary = static_cast<std::uint16_t>(kDigitBase + (c - '0'));
    for (int c = 'a'; c <= 'z'; ++c) {
        const auto primary = static_cast<std::uint16_t>(kLetterBase + (c - 'a') * 2);
        table[c].primary = primary;
        table[c - 'a' + 'A'].primary = primary;
        table[c - 'a' + 'A'].upper = 1;
    }
    for (const Accented& a : kAccented) {
        const bool upper = a.base >= 'A' && a.base <= 'Z';
        const char lower = upper ? static_cast<char>(a.base - 'A' + 'a') : a.base;
        table[a.code].primary = static_cast<std::uint16_t>(kLetterBase + (lower - 'a') * 2);
        table[a.code].accent = a.accent;
        table[a.code].upper = upper ? 1 : 0;
    }
    table[kThornLower].primary = static_cast<std::uint16_t>(kLetterBase + 26 * 2);
    table[kThornUpper].primary = table[kThornLower].primary;
    table[kThornUpper].upper = 1;
    // Superscript digits sort with their digits.
    table[0xB9].primary = kDigitBase + 1;
    table[0xB2].primary = kDigitBase + 2;
    table[0xB3].primary = kDigitBase + 3;
    table[0xB9].accent = table[0xB2].accent = table[0xB3].accent = 1;
    table['-'].ignorable = true;
    table['\''].ignorable = true;
    return table;
}

const std::array<Weight, 256>& weights() {
    static const std::array<Weight, 256> table = makeWeights();
    return table;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// Identical bytes weigh the same at every level and are skipped alike, so every comparison
// may start where the texts first differ; the final tie-break on lengths and bytes keeps its
// answer too. Descriptions of a budget often share long beginnings.
void skipCommonStart(const unsigned char*& a, const unsigned char*& b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
}

// Compares one level of the weights over the characters that are not ignorable.
template <class Level>
int compareLevel(const unsigned char* a, const unsigned char* b, Level level) {
    const auto& w = weights();
    for (;;) {
        while (*a && w[*a].ignorable)
            ++a;
        while (*b && w[*b].ignorable)
            ++b;
        if (!*a || !*b)
            return sign(static_cast<int>(*a != 0) - static_cast<int>(*b != 0));
        const int d = level(w[*a]) - level(w[*b]);
        if (d)
            return sign(d);
        ++a;
        ++b;
    }
}

} // namespace

int lstrcmp(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    skipCommonStart(x, y);
    if (!*x && !*y)
        return 0;
    if (int d = compareLevel(x, y, [](const Weight& w) { return int{w.primary}; }))
        return d;
    if (int d = compareLevel(x, y, [](const Weight& w) { return int{w.accent}; }))
        return d;
    if (int d = compareLevel(x, y, [](const Weight& w) { return int{w.upper}; }))
        return d;
    // Same letters, accents and case: the text without hyphens and apostrophes comes first,
    // then the bytes decide, so that only identical strings are equal.
    const std::size_t lengthX = std::strlen(reinterpret_cast<const char*>(x));
    const std::size_t lengthY = std::strlen(reinterpret_cast<const char*>(y));
    if (lengthX != lengthY)
        return lengthX < lengthY ? -1 : 1;
    return sign(std::strcmp(reinterpret_cast<const char*>(x), reinterpret_cast<const char*>(y)));
}

int lstrcmpHeads(const char* a, bool aWhole, const char* b, bool bWhole, bool& decided) {
    decided = true;
    if (aWhole && bWhole)
        return lstrcmp(a, b);
    // Letters decide before accents and case: a primary difference within the known parts, or
    // a whole text that ends first, settles the order.
    const auto& w = weights();
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    skipCommonStart(x, y);
    for (;;) {
        while (*x && w[*x].ignorable)
            ++x;
        while (*y && w[*y].ignorable)
            ++y;
        if (!*x || !*y) {
            if (!*x && !*y) {
                decided = false;
                return 0;
            }
            const bool xEnds = !*x;
            if (xEnds ? aWhole : bWhole)
                return xEnds ? -1 : 1;
            decided = false;
            return 0;
        }
        if (w[*x].primary != w[*y].primary)
            return w[*x].primary < w[*y].primary ? -1 : 1;
        ++x;
        ++y;
    }
}
