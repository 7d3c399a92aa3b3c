#include "classlib/kavrel_resources.h"

#include <cstring>

namespace {

constexpr const char* kStrings[] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

} // namespace

int kavrelLoadString(unsigned id, char* out, int size) {
    if (!out || size <= 0)
        return 0;
    out[0] = '\0';
    if (id < 1 || id > 12)
        return 0;
    const char* text = kStrings[id - 1];
    int n = static_cast<int>(std::strlen(text));
    if (n > size - 1)
        n = size - 1;
    std::memcpy(out, text, static_cast<std::size_t>(n));
    out[n] = '\0';
    return n;
}
