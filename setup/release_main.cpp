// varnolt-release INSTALLED PROGRAM RELEASE VERSION: the release folder of an installed tree.
#include <cstdio>

#include "setup/release.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: varnolt-release INSTALLED PROGRAM RELEASE VERSION\n");
        return 64;
    }
    const std::string error = setup::makeRelease(argv[1], argv[2], argv[3], argv[4]);
    if (!error.empty()) {
        std::fprintf(stderr, "varnolt-release: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
