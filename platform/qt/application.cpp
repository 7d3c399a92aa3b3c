#include <QApplication>

#include "platform/core/immortal.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "varnolt";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run and never destroyed: Qt's own globals go before the exit
    // handlers would reach it, and an application object outliving them crashes.
    static Immortal<QApplication> app(argc, argv);
}

} // namespace winsys::qt
