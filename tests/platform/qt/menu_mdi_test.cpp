/*
 * Checks that menus, accelerators and MDI windows driven by Win32 calls show up in Qt's menu bar,
 * menus and subwindows, and that Qt input comes back as the right messages. Two window procedures
 * log each message before passing it to the default handling. Tests look for sent messages in that
 * log and for posted ones in the queue with PeekMessage, so SetUp empties both. The frame's
 * procedure passes on the shared MDI client handle, which the MDI tests must set once they have
 * created the client.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "platform/gui/menu.h"
#include "platform/qt/window_system.h"
#include "tests/platform/qt/test_resources.h"

using namespace winsys;
using namespace winsys::testing;

namespace {

// The parameters are kept raw. An lParam that was a pointer may be stale by the time a test looks,
// so tests only unpack words from it.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> seen;
// Makes the frame grey command 3 when a popup is about to open, as a program does that updates its
// menus late.
bool greySave = false;
// Null while the frame has no client, which includes the time of its own creation.
HWND mdiClient = nullptr;

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({hwnd, message, wParam, lParam});
    if (message == WM_INITMENUPOPUP && greySave)
        EnableMenuItem(GetMenu(hwnd), 3, MF_BYCOMMAND | MF_GRAYED);
    // F1 in an open menu chooses the highlighted item, as the frame's help mode asks.
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && GetKeyState(VK_F1) < 0)
        PostMessage(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    // The default procedure needs the client to handle the window list's commands, and it gets
    // each message, even those acted on above.
    return DefFrameProc(hwnd, mdiClient, message, wParam, lParam);
}

LPARAM childCreateData = 0;

LRESULT childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({hwnd, message, wParam, lParam});
    // For an MDI child, lpCreateParams points to the MDICREATESTRUCT, and the creator's own value
    // is the lParam inside it. It is read here because the structures need not outlive the
    // creation.
    if (message == WM_CREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        childCreateData = static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams)->lParam;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// Returns a copy, so a test has to call it again to see messages logged later.
std::vector<Seen> messagesOf(UINT message) {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.message == message)
            out.push_back(s);
    return out;
}

class MenuTest : public ::testing::Test {
protected:
    // Window classes outlast a single test, so they are registered once. The second registration
    // reuses the structure and keeps the extra bytes set for the first.
    static void SetUpTestSuite() {
        qt::ensureApplication();
        WNDCLASS wc;
        wc.lpfnWndProc = frameProc;
        wc.cbWndExtra = 4;
        wc.lpszClassName = "TEST:FRAME";
        RegisterClass(&wc);
        wc.lpfnWndProc = childProc;
        wc.lpszClassName = "TEST:CHILD";
        RegisterClass(&wc);
    }
    void SetUp() override {
        library = openResources(makeTestResources());
        seen.clear();
        greySave = false;
        MSG msg;
        // Messages left in the queue by an earlier test would otherwise be taken for this test's
        // own.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
    }
    // The frame goes first, while its procedure can still pass on the client's handle; only then
    // is that handle reset.
    void TearDown() override {
        if (IsWindow(frame))
            DestroyWindow(frame);
        mdiClient = nullptr;
        FreeLibrary(library);
    }
    // The window takes the menu with it when it is destroyed, so TearDown does not destroy the
    // menu itself.
    HWND makeFrame() {
        menu = LoadMenu(library, "TEST_MENU");
        frame = CreateWindow("TEST:FRAME", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                             480, nullptr, menu, nullptr, nullptr);
        return frame;
    }
    // Looked up on each call and not stored, so it follows a change of menu. makeFrame must have
    // run.
    QMenuBar* bar() { return qt::find(frame)->menuBar; }
    QAction* barAction(int index) { return bar()->actions().at(index); }
    // Positions count separators: in the first popup, 1 is Save, 2 the separator and 3 Exit.
    QAction* itemAction(int popup, int index) {
        return barAction(popup)->menu()->actions().at(index);
    }

    HINSTANCE library = nullptr;
    HWND frame = nullptr;
    HMENU menu = nullptr;
};

TEST_F(MenuTest, MenusComeFromTheLibraryWithCommandsAndStates) {
    HMENU m = LoadMenu(library, "TEST_MENU");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LoadMenu(library, "NO_MENU"), nullptr);
    EXPECT_EQ(GetMenuItemCount(m), 3);
    HMENU file = GetSubMenu(m, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_GE(handleWord(file), 0x1000) << "menu handles never look like commands";
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 1), 3u);
    // An item that opens a popup has no command id, and -1 says so.
    EXPECT_EQ(GetMenuItemID(m, 0), static_cast<UINT>(-1));
    char text[32];
    // A search by command goes down into the popups: item 3 is in the first popup, yet it is found
    // from the top menu.
    GetMenuString(m, 3, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Save\tCtrl+S");
    EXPECT_TRUE(GetMenuState(m, 2, MF_BYPOSITION) & MF_POPUP);
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);

    // The result is the state before the call. Item 34 starts checked, so unchecking it returns
    // MF_CHECKED and checking it again MF_UNCHECKED; an unknown id gives -1.
    EXPECT_EQ(CheckMenuItem(m, 34, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(m, 34, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(m, 999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    EnableMenuItem(m, 22, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_TRUE(GetMenuState(m, 22, MF_BYCOMMAND) & MF_GRAYED);

    // Recent files are appended and deleted by command.
    HMENU files = GetSubMenu(m, 0);
    AppendMenu(files, MF_STRING, 500, "&1 /home/a.bgt");
    AppendMenu(files, MF_STRING, 501, "&2 /home/b.bgt");
    EXPECT_EQ(GetMenuItemCount(files), 6);
    EXPECT_TRUE(DeleteMenu(m, 500, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(m, 500, MF_BYCOMMAND));
    // The popup had four items, so the new ones stood at positions 4 and 5. With 500 gone, 501
    // moves up from 5 to 4.
    EXPECT_EQ(GetMenuItemID(files, 4), 501u);

    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 100, "Checking");
    // With MF_POPUP the id parameter carries the popup's handle, and the new item then stands at
    // position 2.
    AppendMenu(GetSubMenu(m, 1), MF_POPUP, reinterpret_cast<std::uintptr_t>(popup), "R&econcile");
    EXPECT_EQ(GetSubMenu(GetSubMenu(m, 1), 2), popup);
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(popup)) << "popups go with their menu";
}

TEST_F(MenuTest, ChoosingHighlightingAndOpeningReachTheWindow) {
    makeFrame();
    ASSERT_NE(bar(), nullptr);
    ASSERT_EQ(bar()->actions().size(), 3);
    EXPECT_EQ(barAction(0)->text(), QStringLiteral("&File"));
    EXPECT_EQ(itemAction(0, 1)->text(), QStringLiteral("&Save\tCtrl+S"));
    EXPECT_TRUE(itemAction(1, 1)->isChecked());

    // A chosen item is posted and not sent, so it is taken from the queue. An lParam of 0 marks
    // the menu as its source; an accelerator gives 1 in the high word.
    itemAction(0, 3)->trigger();
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(msg.wParam, 13u);
    EXPECT_EQ(msg.lParam, 0);

    // Highlighting is sent at once, so it is looked up in the log. A plain item gives its command
    // id.
    itemAction(0, 1)->hover();
    auto selects = messagesOf(WM_MENUSELECT);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].wParam, 3u);
    barAction(1)->hover();
    selects = messagesOf(WM_MENUSELECT);
    EXPECT_EQ(selects.back().wParam, handleWord(GetSubMenu(menu, 1))) << "a popup names itself";
    // The high word of lParam names the menu that holds the highlighted item, here the top one.
    EXPECT_TRUE(HIWORD(selects.back().lParam) == handleWord(menu));

    // Raising the signal stands for opening the popup, without putting it on the screen.
    emit barAction(1)->menu()->aboutToShow();
    auto opens = messagesOf(WM_INITMENUPOPUP);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HMENU>(opens[0].wParam), GetSubMenu(menu, 1));
    // The low word is the popup's position in the menu above it.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(opens[0].lParam)), 1);

    // Changes to the model show at once.
    CheckMenuItem(menu, 22, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_TRUE(itemAction(1, 0)->isChecked());
    EnableMenuItem(menu, 2, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_FALSE(itemAction(0, 0)->isEnabled());
}

TEST_F(MenuTest, F1InAnOpenMenuChoosesTheHighlightedItem) {
    makeFrame();
    QMenu* file = barAction(0)->menu();
    // popup() returns at once, unlike exec(), so the test can go on sending events to the open
    // menu.
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(file->isVisible());
    file->setActiveAction(itemAction(0, 3));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key makes the menu send WM_ENTERIDLE. The frame's procedure then sees F1 held down and
    // posts a Return key, which is the message fetched below.
    QCoreApplication::sendEvent(file, &f1);
    EXPECT_EQ(messagesOf(WM_ENTERIDLE).size(), 1u);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    // Dispatching that Return chooses the highlighted item, which in turn posts the command.
    DispatchMessage(&msg);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(msg.wParam, 13u) << "E&xit, whose help the frame then shows";
    // Without the release, F1 could still count as held in later calls of GetKeyState.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &release);
}

TEST_F(MenuTest, AcceleratorsSendCommandsUnlessTheirItemIsGreyed) {
    makeFrame();
    HACCEL accel = LoadAccelerators(library, "TEST_ACCEL");
    ASSERT_NE(accel, nullptr);
    QWidget* surface = qt::find(frame)->surface;
    // Takes the key through the queue, as a program's message loop would, and tells whether the
    // accelerator table used it. EXPECT is needed here because ASSERT cannot be used in a function
    // that returns a value.
    auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QCoreApplication::postEvent(surface, new QKeyEvent(QEvent::KeyPress, key, modifiers));
        MSG msg;
        EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        return TranslateAccelerator(frame, accel, &msg);
    };
    seen.clear();
    EXPECT_TRUE(press(Qt::Key_S, Qt::ControlModifier));
    // An accelerator's command is sent straight to the window, so it is in the log and not in the
    // queue.
    auto commands = messagesOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 3u);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(commands[0].lParam)), 1) << "from an accelerator";
    EXPECT_FALSE(press(Qt::Key_S, Qt::NoModifier));

    // Before sending the command, the accelerator lets the frame update the popup, and the frame
    // greys the item just then. The key still counts as used, but no command follows.
    greySave = true;
    seen.clear();
    EXPECT_TRUE(press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(messagesOf(WM_INITMENUPOPUP).size(), 1u);
    EXPECT_TRUE(messagesOf(WM_COMMAND).empty());
    DestroyAcceleratorTable(accel);
}

TEST_F(MenuTest, MdiChildrenAreCreatedListedActivatedAndDestroyed) {
    makeFrame();
    // The third popup receives the window list, and 400 is the command of the first child, so the
    // second gets 401.
    CLIENTCREATESTRUCT ccs{GetSubMenu(menu, 2), 400};
    mdiClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                             600, 400, frame, reinterpret_cast<HMENU>(1), nullptr, &ccs);
    ASSERT_NE(mdiClient, nullptr);
    // Creates a child by message, as MDI programs do; the data value comes back through childProc
    // in childCreateData.
    auto create = [&](const char* title, LPARAM data) {
        MDICREATESTRUCT mcs;
        mcs.szClass = "TEST:CHILD";
        mcs.szTitle = title;
        mcs.lParam = data;
        return reinterpret_cast<HWND>(
            SendMessage(mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    };
    HWND first = create("Accounts", 11);
    EXPECT_EQ(childCreateData, 11);
    HWND second = create("Trends", 22);
    ASSERT_NE(second, nullptr);
    // The active child is in the low word of the result, so it is compared as a handle word.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0))),
              handleWord(second));
    auto activations = messagesOf(WM_MDIACTIVATE);
    ASSERT_FALSE(activations.empty());
    EXPECT_EQ(activations.back().hwnd, second);
    // A wParam of TRUE tells the child that it is being activated and not deactivated.
    EXPECT_EQ(activations.back().wParam, static_cast<WPARAM>(TRUE));

    HMENU windowMenu = GetSubMenu(menu, 2);
    // The popup had two items of its own: 2 + 1 separator + 2 children = 5.
    ASSERT_EQ(GetMenuItemCount(windowMenu), 5) << "a separator and one item per child";
    char text[32];
    GetMenuString(windowMenu, 400, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 Accounts");
    EXPECT_TRUE(GetMenuState(windowMenu, 401, MF_BYCOMMAND) & MF_CHECKED);

    // The window list's command activates its child.
    SendMessage(frame, WM_COMMAND, 400, 0);
    // The frame's procedure passed command 400 on with the client's handle, and 400 stands for the
    // first child.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0))),
              handleWord(first));

    // Items appended to a child's system menu send it their commands.
    HMENU system = GetSystemMenu(first, FALSE);
    ASSERT_NE(system, nullptr);
    AppendMenu(system, MF_STRING, 60, "T&itle");
    QMenu* systemMenu = qt::find(first)->subWindow->systemMenu();
    // The appended item is the last one in Qt's menu.
    systemMenu->actions().back()->trigger();
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The message goes to the child that owns the menu, not to the frame, and comes as
    // WM_SYSCOMMAND.
    EXPECT_EQ(msg.hwnd, first);
    EXPECT_EQ(msg.message, WM_SYSCOMMAND);
    EXPECT_EQ(msg.wParam, 60u);

    SendMessage(mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(first), 0);
    EXPECT_FALSE(IsWindow(first));
    // Only the child's line goes, so 5 becomes 4, and the remaining child becomes active.
    EXPECT_EQ(GetMenuItemCount(windowMenu), 4);
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0))),
              handleWord(second));
    // Closing a child through its own close goes through the client.
    SendMessage(second, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(second));
    // The last child takes the separator with it: 4 - 2 leaves the popup's own two items.
    EXPECT_EQ(GetMenuItemCount(windowMenu), 2);
}

TEST_F(MenuTest, MdiSetMenuSwitchesTheFramesMenuBar) {
    makeFrame();
    CLIENTCREATESTRUCT ccs{GetSubMenu(menu, 2), 400};
    mdiClient = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame,
                             reinterpret_cast<HMENU>(1), nullptr, &ccs);
    HMENU other = LoadMenu(library, "TEST_MENU");
    // Removing the middle popup leaves two and moves the window popup from position 2 to 1, which
    // is why the next call asks for 1.
    DeleteMenu(other, 1, MF_BYPOSITION);
    // The low word is the frame's new menu and the high word the popup that is to hold the window
    // list; the result is the handle word of the menu replaced.
    LRESULT previous = SendMessage(mdiClient, WM_MDISETMENU, 0,
                                   MAKELPARAM(handleWord(other), handleWord(GetSubMenu(other, 1))));
    EXPECT_EQ(previous, handleWord(menu));
    EXPECT_EQ(GetMenu(frame), other);
    EXPECT_EQ(bar()->actions().size(), 2);
    // The old menu no longer belongs to the frame and would not be destroyed with it, so the test
    // does that itself.
    DestroyMenu(menu);
}

} // namespace
