#pragma once

#include <QApplication>

// The application object lives until the process ends and is never destroyed: tearing Qt
// down inside the exit handlers is not something the tests are about.
inline void ensureTestApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "varnolt_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
