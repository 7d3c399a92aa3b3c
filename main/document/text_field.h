#pragma once

#include <cstddef>
#include <cstring>

// Records keep their texts in fixed arrays whose size is the limit plus the terminator.
// Every text that enters a record goes through these, so that nothing written into a record
// can run past its field, and the bytes after the text are zero (the fixed file form writes
// them as they stand).

inline void copyText(char* field, std::size_t size, const char* text) {
    if (size == 0)
        return;
    std::size_t n = 0;
    if (text)
        while (n + 1 < size && text[n])
            ++n;
    if (n)
        std::memcpy(field, text, n);
    std::memset(field + n, 0, size - n);
}

template <std::size_t N>
void copyText(char (&field)[N], const char* text) {
    copyText(field, N, text);
}

// The length of a field's text: up to its first NUL, never past the field.
template <std::size_t N>
std::size_t textLength(const char (&field)[N]) {
    const void* nul = std::memchr(field, 0, N);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : N;
}
