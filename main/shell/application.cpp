/*
 * Starts the program, runs its message loop and takes everything down again. The feature modules
 * install their hooks first; startup then shows the splash, loads resources, messages and
 * settings, creates the frame window and opens a budget named on the command line. Handles and the
 * frame pointer are kept in the shared shell state, which the message loop and the frame hooks
 * read on each use. Shutdown releases what that state holds and also follows a failed start, so it
 * has to cope with a startup that stopped at any of its checks.
 */
#include "main/shell/application.h"

#include <memory>

#include "classlib/framework/progress_dialog.h"
#include "main/checks/install.h"
#include "main/dialogs/install.h"
#include "main/document/budget_file.h"
#include "main/document/budget_lock.h"
#include "main/document/program_state.h"
#include "main/exchange/exchange_commands.h"
#include "main/graphs/install.h"
#include "main/reports/install.h"
#include "main/reports/report_font.h"
#include "main/shell/frame_window.h"
#include "main/shell/mdi_child.h"
#include "main/shell/printing.h"
#include "main/shell/settings.h"
#include "main/shell/shell_state.h"
#include "main/shell/status_line.h"
#include "main/tools/install.h"
#include "platform/core/resources.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gdi.h"
#include "platform/gui/menu.h"
#include "platform/qt/help_window.h"
#include "platform/qt/window_system.h"

using namespace winsys;

namespace {

// Messages other than painting get the default handling, and so does painting once the bitmap is
// gone.
LRESULT VNINITWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT || !shell().splashBitmap)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, shell().splashBitmap);
    BITMAP info;
    GetObject(shell().splashBitmap, sizeof info, &info);
    BitBlt(hdc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The bitmap has to be taken out of the memory context before that is deleted, and
    // closeSplash() can delete it only while no context holds it.
    SelectObject(memory, old);
    DeleteDC(memory);
    EndPaint(hwnd, &ps);
    return 0;
}

void showSplash() {
    shell().splashBitmap = LoadBitmap(shell().programResources, "VARNOLT_INIT");
    // The splash is optional: without its bitmap the start simply goes on.
    if (!shell().splashBitmap)
        return;
    WNDCLASS wc;
    wc.lpfnWndProc = VNINITWNDPROC;
    wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = "VARNOLT:INITWIN";
    RegisterClass(&wc);
    BITMAP info;
    GetObject(shell().splashBitmap, sizeof info, &info);
    // Half of the leftover space goes on each side: a bitmap 400 wide on a 1024 wide screen starts
    // at 312.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - info.bmWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - info.bmHeight) / 2;
    shell().splash = CreateWindow("VARNOLT:INITWIN", "", WS_POPUP | WS_BORDER, x, y, info.bmWidth,
                                  info.bmHeight, nullptr, nullptr, nullptr, nullptr);
    if (shell().splash) {
        ShowWindow(shell().splash, SW_SHOW);
        // The message loop is not running yet, so the paint is forced here; otherwise the window
        // would stay blank during loading.
        UpdateWindow(shell().splash);
    }
}

// Can be called more than once, since both handles are cleared. The window goes before the bitmap
// that it paints.
void closeSplash() {
    if (shell().splash)
        DestroyWindow(shell().splash);
    shell().splash = nullptr;
    if (shell().splashBitmap)
        DeleteObject(shell().splashBitmap);
    shell().splashBitmap = nullptr;
}

void registerClasses() {
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = VNMAINWNDPROC;
    wc.cbWndExtra = 4;
    wc.hIcon = LoadIcon(shell().programResources, "A_VARNOLT_ICON");
    wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = "VARNOLT:MAIN";
    RegisterClass(&wc);
    const struct {
        const char* name;
        const char* icon;
    } children[] = {{"VARNOLT:REPORT", "REPORT_ICON"},
                    {"VARNOLT:GRAPH", "VARNOLT_GRAPH_ICON"},
                    {"VARNOLT:PIE", "PIECHART"},
                    {"VARNOLT:CALENDAR", "VARNOLT_CALENDAR_ICON"}};
    for (const auto& child : children) {
        WNDCLASS cc;
        // Unlike the frame, the child windows ask for double-click messages, which Windows sends
        // only to classes with CS_DBLCLKS. The other two styles repaint the whole window when its
        // size changes.
        cc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        cc.lpfnWndProc = VNCHILDWNDPROC;
        cc.cbWndExtra = 4;
        cc.hIcon = LoadIcon(shell().programResources, child.icon);
        cc.hbrBackground = sysColorBrush(COLOR_WINDOW);
        cc.lpszClassName = child.name;
        RegisterClass(&cc);
    }
}

// What the document asks of the frame.
void installFrameHooks(FrameWindow& frameWindow) {
    FrameHooks& hooks = frame();
    hooks.window = frameWindow.hwnd;
    // The hooks look the frame up on each call instead of capturing it, so a call after the frame
    // is gone does nothing rather than using a dead pointer.
    hooks.sendCommand = [](int command) {
        if (shell().frame && shell().frame->hwnd)
            SendMessage(shell().frame->hwnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
    };
    hooks.postToolbarUpdate = [] {
        if (shell().frame)
            shell().frame->refreshToolbar();
    };
    hooks.compressChanged = [] {
        if (shell().frame)
            CheckMenuItem(shell().frame->currentMenu(), cmd::kCompress,
                          MF_BYCOMMAND | (options().compress ? MF_CHECKED : MF_UNCHECKED));
    };
}

void createStatusLineOf(FrameWindow& frameWindow) {
    ShellState& s = shell();
    s.statusLine = createStatusLine(frameWindow.hwnd, s.resources);
    if (!s.statusLine)
        return;
    RECT r;
    GetWindowRect(s.statusLine, &r);
    s.statusHeight = r.bottom - r.top;
    GetClientRect(frameWindow.hwnd, &r);
    // The bar is created after the frame, so the frame is sized again to its present client area
    // once the bar's height is known.
    frameWindow.size(r.right, r.bottom);
    ShowWindow(s.statusLine, SW_SHOW);
    SendMessage(s.statusLine, FrameWindow::kShowDateTime, 0, 0);
}

} // namespace

// Joins the arguments with single spaces, leaving out the program name, so a path with a space
// works without quotes: "my" and "budget" become "my budget". No arguments give an empty line, and
// then no file is opened.
std::string commandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

namespace {

// The frame window object lives as long as the run; the shell's state points at it.
struct FrameOwner {
    std::unique_ptr<FrameWindow> window;
};

} // namespace

// False means that the program cannot run. Each failing exit closes the splash and, once the frame
// exists, drops the object together with the shell's pointer to it; endVarnolt() releases the
// rest.
bool startVarnolt(const std::string& commandLine, int show) {
    qt::ensureApplication();
    ShellState& s = shell();
    s.programResources = libraryResources("VARNOLT");
    showSplash();
    s.resources = loadResourceLibrary();
    if (!s.resources) {
        closeSplash();
        return false;
    }
    registerClasses();
    s.transactionFormat = RegisterClipboardFormat("VARNOLT:TRANSACTION");
    // The messages come from the resource library and supply the frame's caption, so they are
    // loaded after the one and before the other.
    if (!messages().load(s.resources)) {
        closeSplash();
        return false;
    }
    budget().fileName = commandLine;
    readSettings();
    // Dialogs and menus run message loops of their own, which runMessageLoop() does not see; a
    // WH_MSGFILTER hook is called from those as well.
    shell().helpHook = SetWindowsHookEx(WH_MSGFILTER, helpMessageFilter, nullptr, 0);

    std::unique_ptr<FrameWindow>& owned = programPart<FrameOwner>().window;
    owned = std::make_unique<FrameWindow>(s.resources, messages().text(msg::kCaption));
    FrameWindow* frameWindow = owned.get();
    // The shell gets the pointer before Create(), so code that runs while the window is being
    // created can already find the frame.
    s.frame = frameWindow;
    if (!frameWindow->currentMenu() && !frameWindow->menuAt(0)) {
        owned.reset();
        s.frame = nullptr;
        closeSplash();
        return false;
    }
    frameWindow->menu = frameWindow->menuAt(FrameWindow::mainMenu);
    if (!frameWindow->Create(CW_USEDEFAULT, 0, 900, 640)) {
        owned.reset();
        s.frame = nullptr;
        closeSplash();
        return false;
    }
    installFrameHooks(*frameWindow);
    frameWindow->setTitle();
    ShowWindow(frameWindow->hwnd, show);
    closeSplash();
    createStatusLineOf(*frameWindow);
    if (options().showToolbar)
        frameWindow->createToolbar();
    s.accelerators = LoadAccelerators(s.resources, "VARNOLT_ACCEL");

    if (!commandLine.empty()) {
        const std::string name = commandLine;
        // The name is taken back until the user has agreed to open the budget. If the user
        // declines, the program still starts, with no file name set.
        budget().fileName.clear();
        if (!confirmOpenHeldBudget(name)) {
            frameWindow->setTitle();
            return true;
        }
        if (openBudget(name.c_str()) == OpenResult::loaded) {
            // Only a budget that was really loaded is held.
            holdBudget(name);
            frameWindow->refreshToolbar();
            const auto& children = frameWindow->children();
            if (!children.empty())
                frameWindow->sendToClient(WM_MDIMAXIMIZE,
                                          reinterpret_cast<WPARAM>(children.front()->hwnd), 0);
        }
        // A file that cannot be read leaves an empty budget under that name, so that a later
        // Save writes it without asking.
        budget().fileName = name;
        frameWindow->setTitle();
    }
    return true;
}

// Runs until GetMessage() returns zero for WM_QUIT. Each message is offered in turn to the
// toolbar, the mortgage calculator, the MDI system keys and the accelerators, and the first taker
// ends its handling. Dispatching it as well would make one key press act twice.
int runMessageLoop() {
    ShellState& s = shell();
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (s.toolbar && IsDialogMessage(s.toolbar, &msg))
            continue;
        if (s.mortgageCalculator && IsDialogMessage(s.mortgageCalculator, &msg))
            continue;
        if (s.frame && TranslateMDISysAccel(s.frame->mdiClient(), &msg))
            continue;
        if (s.frame && s.accelerators && s.frame->hwnd &&
            TranslateAccelerator(s.frame->hwnd, s.accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

void endVarnolt() {
    ShellState& s = shell();
    if (s.frame) {
        // The window is destroyed while its object still exists, because destruction sends
        // messages that the object may have to handle.
        if (s.frame->hwnd && IsWindow(s.frame->hwnd))
            DestroyWindow(s.frame->hwnd);
        programPart<FrameOwner>().window.reset();
        s.frame = nullptr;
    }
    if (shell().helpHook)
        UnhookWindowsHookEx(shell().helpHook);
    shell().helpHook = nullptr;
    if (s.accelerators)
        DestroyAcceleratorTable(s.accelerators);
    if (s.resources)
        FreeLibrary(s.resources);
    // Dropping the hooks keeps the document from calling into a frame that no longer exists.
    frame() = FrameHooks();
    reportFonts().clear();
    messages().clear();
    holdBudget("");
    budget().clear();
    budget().fileName.clear();
    resetPrinterState();
    // This comes last, as the steps above take their handles from the shell state.
    resetShell();
}

int VarnoltMain(const std::string& commandLine, int show) {
    qt::ensureApplication();
    // All hooks and commands must be in place before startVarnolt(), which may already ask the
    // user something and open a budget with its windows.
    installWindowPrompts();
    installHelpWindow();
    installDialogs();
    installReports();
    installGraphs();
    installExchangeCommands();
    installTools();
    installChecks();
    // A failed start returns 0 just like a normal end, so the exit code does not tell them apart.
    if (!startVarnolt(commandLine, show)) {
        endVarnolt();
        return 0;
    }
    runMessageLoop();
    endVarnolt();
    return 0;
}
