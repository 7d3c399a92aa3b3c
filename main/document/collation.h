#pragma once

// Text order of the program's lists and look-ups: the Windows `lstrcmp` comparison over the
// 8-bit Windows character set. It is case-sensitive but not byte order: strings compare by
// their letters first (alphabetically, accents after the plain letter), and only strings that
// are otherwise the same are told apart by case, a lower-case letter before its upper-case
// form. Hyphens and apostrophes weigh only when everything else is equal, as in Windows'
// word sort. Only identical strings compare equal.

// Negative when a sorts before b, positive when after, 0 when they are identical. A null
// pointer is taken as the empty string.
int lstrcmp(const char* a, const char* b);

// The order of two texts of which only the beginnings may be known: `aWhole` and `bWhole` say
// whether each text ends where its NUL stands. Sets `decided` and returns what lstrcmp would
// return when the known parts settle it; otherwise `decided` is false.
int lstrcmpHeads(const char* a, bool aWhole, const char* b, bool bWhole, bool& decided);
