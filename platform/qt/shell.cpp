/*
 * Offers dropped files and program starting through the Windows shell calls. makeDrop stores the
 * file names under a handle, DragQueryFile reads them, and DragFinish frees them and ends the
 * handle's use. WinExec splits a command line and starts the program detached.
 */
#include <QProcess>
#include <QStandardPaths>

#include <memory>

#include "platform/core/handle_table.h"
#include "platform/core/text.h"
#include "platform/qt/shell_drop.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

struct Drop {
    std::vector<std::string> files;
};

// The drops handed out, each owned until DragFinish; a stray handle is refused.
HandleTable<Drop>& drops() {
    static HandleTable<Drop> d;
    return d;
}

Drop* dropOf(HDROP handle) {
    return drops().find(handle);
}

} // namespace

HDROP makeDrop(std::vector<std::string> files) {
    return reinterpret_cast<HDROP>(drops().add(std::make_unique<Drop>(Drop{std::move(files)})));
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    Window* w = find(hwnd);
    if (!w)
        return;
    // The setting goes to the top-level window, so a child's request opens the whole window to
    // drops.
    Window* top = topLevelOf(*w);
    top->acceptsFiles = accept != FALSE;
    if (top->outer)
        top->outer->setAcceptDrops(top->acceptsFiles);
}

UINT DragQueryFile(HDROP handle, UINT index, char* out, UINT size) {
    Drop* drop = dropOf(handle);
    if (!drop)
        return 0;
    // Minus one as 16 or 32 bits asks for the count. With three files that gives 3, while index 3
    // gives 0.
    if (index == 0xFFFF || index == 0xFFFFFFFF)
        return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    const std::string& name = drop->files[index];
    // The length leaves out the NUL, so the caller's buffer needs one byte more.
    if (!out)
        return static_cast<UINT>(name.size());
    return static_cast<UINT>(copyOut(name, out, static_cast<int>(size)));
}

void DragFinish(HDROP handle) {
    drops().take(handle);
}

// As on Windows, a result above 31 means success: 33 when a program started, 2 (file not found)
// otherwise.
UINT WinExec(const char* commandLine, int) {
    if (!commandLine || !*commandLine)
        return 2;
    QStringList parts = QProcess::splitCommand(toQt(commandLine));
    if (parts.isEmpty())
        return 2;
    QString program = parts.takeFirst();
    QStringList candidates{program};
    if (equalNoCase(fromQt(program), "CALC.EXE") || equalNoCase(fromQt(program), "CALC")) {
        // The desktop's calculator, whichever one is installed.
        candidates = {"gnome-calculator", "kcalc",         "galculator",
                      "mate-calc",        "qalculate-gtk", "xcalc"};
    }
    // The first candidate that is found and starts wins, and it gets the original arguments.
    for (const QString& candidate : candidates) {
        QString path = QStandardPaths::findExecutable(candidate);
        if (!path.isEmpty() && QProcess::startDetached(path, parts))
            return 33;
    }
    return 2;
}

} // namespace winsys
