#include "main/shell/application.h"

int main(int argc, char** argv) {
    return VarnoltMain(commandLineOf(argc, argv), winsys::SW_SHOWNORMAL);
}
