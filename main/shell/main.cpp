#include <cstdio>
#include <cstring>

#include "main/shell/application.h"

int main(int argc, char** argv) {
    // Answered before anything needs a display, so that scripts and packagers can ask.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Varnolt %s\n", VARNOLT_VERSION);
        return 0;
    }
    return VarnoltMain(commandLineOf(argc, argv), winsys::SW_SHOWNORMAL);
}
