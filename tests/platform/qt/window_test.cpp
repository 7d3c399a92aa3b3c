/*
 * Drives the window layer through its Windows-style calls and checks what the window procedure
 * hears. Both test classes share recordingProc, which logs each message in seen before answering
 * it; tests then count or compare the entries. The flags refuseCreate and paintRed change its
 * answers and are reset, along with the log, before each test. Some tests go beneath the calls to
 * the Qt widgets, to send input, grab pixels or press the close box.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

#include <vector>

#include "platform/gui/window.h"
#include "platform/qt/window_system.h"

using namespace winsys;

namespace {

// lParam is kept as a bare number. Where it was a pointer, as in WM_CREATE, it must not be
// followed once the message is over.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> seen;
// Written at each WM_CREATE and not reset between tests, so compare it only after creating a
// window.
void* createParam = nullptr;
bool refuseCreate = false;
bool paintRed = false;

LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the switch, so messages answered here are counted as well as those passed to
    // DefWindowProc.
    seen.push_back({hwnd, message, wParam, lParam});
    switch (message) {
    case WM_CREATE:
        createParam = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams;
        // Answering -1 makes CreateWindow give up and return null.
        return refuseCreate ? -1 : 0;
    case WM_PAINT:
        if (paintRed) {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            // The red square covers 0 to 9 each way: the pixel at 5,5 turns red while 50,50 keeps
            // the class background.
            RECT r{0, 0, 10, 10};
            FillRect(hdc, &r, red);
            DeleteObject(red);
            EndPaint(hwnd, &ps);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // A nonzero answer says the cursor is dealt with, which ends the search when a child has
        // passed the message up.
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int countOf(HWND hwnd, UINT message) {
    int n = 0;
    for (const Seen& s : seen)
        if (s.hwnd == hwnd && s.message == message)
            ++n;
    return n;
}

class WindowTest : public ::testing::Test {
protected:
    // Runs once for the suite, because registering the same class name again fails.
    static void SetUpTestSuite() {
        qt::ensureApplication();
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = recordingProc;
        // Eight extra bytes give two slots, at offsets 0 and 4.
        wc.cbWndExtra = 8;
        wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = "TEST:WINDOW";
        ASSERT_NE(RegisterClass(&wc), 0);
        // The second class differs only in lacking CS_DBLCLKS, for the double-click test.
        wc.style = 0;
        wc.lpszClassName = "TEST:PLAIN";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void SetUp() override {
        seen.clear();
        refuseCreate = false;
        paintRed = false;
        MSG msg;
        // Throws away messages still queued from an earlier test, which would otherwise come out
        // of this test's first GetMessage.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
    }
    void TearDown() override {
        // Some tests destroy their window themselves, so the handle is checked first.
        if (IsWindow(top))
            DestroyWindow(top);
    }
    // Only the window made last is remembered for TearDown; a test that creates another top-level
    // window has to destroy it.
    HWND makeTop(void* param = nullptr) {
        top = CreateWindow("TEST:WINDOW", "Top", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                           nullptr, nullptr, param);
        return top;
    }
    HWND top = nullptr;
};

TEST_F(WindowTest, ClassesAreRegisteredOnceAndCreationCarriesItsParameter) {
    WNDCLASS wc;
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = "test:window";
    EXPECT_EQ(RegisterClass(&wc), 0) << "class names ignore case";
    EXPECT_EQ(CreateWindow("NO:SUCH", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);

    // Only the address matters: it must come through CreateWindow to the WM_CREATE handler
    // unchanged.
    int marker = 0;
    HWND hwnd = makeTop(&marker);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(createParam, &marker);
    EXPECT_EQ(countOf(hwnd, WM_CREATE), 1);
    EXPECT_GE(countOf(hwnd, WM_SIZE), 1) << "the program hears of its size at once";
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(hwnd), 0xFFFFu) << "handles are 16-bit values";

    refuseCreate = true;
    HWND refused = CreateWindow("TEST:WINDOW", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    EXPECT_EQ(refused, nullptr);
}

TEST_F(WindowTest, ExtraBytesHoldAPointerAndStyleAndIdAreReadable) {
    HWND hwnd = makeTop();
    int object = 5;
    // The slots are 4 bytes apart although a pointer may be wider. Both the whole address at 0 and
    // the 99 at 4 must read back, so writing one may not spoil the other.
    SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(&object));
    SetWindowLong(hwnd, 4, 99);
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLong(hwnd, 0)), &object);
    EXPECT_EQ(GetWindowLong(hwnd, 4), 99);
    EXPECT_EQ(GetWindowLong(hwnd, 8), 0) << "beyond the extra bytes nothing is stored";
    // Offset 2 lies inside the extra bytes but starts no slot, so it reads as 0.
    EXPECT_EQ(GetWindowLong(hwnd, 2), 0);
    EXPECT_TRUE(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CAPTION);

    // For a child window the menu argument carries its id, here 7.
    HWND child = CreateWindow("TEST:WINDOW", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, hwnd,
                              reinterpret_cast<HMENU>(7), nullptr, nullptr);
    EXPECT_EQ(GetWindowLong(child, GWL_ID), 7);
    EXPECT_EQ(GetParent(child), hwnd);
    // A window word has 16 bits, so the parent comes back as a short value that hwndFromWord turns
    // into a handle again.
    EXPECT_EQ(hwndFromWord(GetWindowWord(child, GWW_HWNDPARENT)), hwnd);
    EXPECT_TRUE(IsChild(hwnd, child));
}

TEST_F(WindowTest, DestroyingAWindowTellsItAndItsChildrenAndFreesTheHandles) {
    HWND hwnd = makeTop();
    HWND child =
        CreateWindow("TEST:WINDOW", "", WS_CHILD, 0, 0, 10, 10, hwnd, nullptr, nullptr, nullptr);
    // Cleared after creation so that the log holds destruction alone. Exactly two entries are
    // expected, one for each window; an extra message sent on the way would fail the test.
    seen.clear();
    EXPECT_TRUE(DestroyWindow(hwnd));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, hwnd) << "the parent hears first";
    EXPECT_EQ(seen[1].hwnd, child);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(hwnd));
    // Calls on a dead handle fail quietly: sending gives 0 and posting gives FALSE.
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
}

TEST_F(WindowTest, PostedMessagesComeInOrderAndQuitEndsTheLoop) {
    HWND hwnd = makeTop();
    PostMessage(hwnd, WM_USER + 1, 1, 0);
    PostMessage(hwnd, WM_USER + 2, 2, 0);
    MSG msg;
    // The filter skips the first message, and PM_NOREMOVE leaves the second queued, so the
    // GetMessage calls below still get both in posting order.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u) << "a filtered look";
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_EQ(seen.back().message, WM_USER + 1u);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 2u);

    // Messages for a window that is gone are dropped.
    HWND other = CreateWindow("TEST:WINDOW", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    PostMessage(other, WM_USER + 3, 0, 0);
    DestroyWindow(other);
    // The 3 is the exit code, which arrives in WM_QUIT's wParam. GetMessage returns FALSE for that
    // message, and this is what ends a program's loop.
    PostQuitMessage(3);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowTest, TimersPostOneTickAtATime) {
    HWND hwnd = makeTop();
    ASSERT_EQ(SetTimer(hwnd, 1, 5, nullptr), 1u);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 1u);
    // 40 ms is room for about eight ticks of a 5 ms timer. Unread ticks must not pile up, so just
    // one may be waiting.
    QTest::qWait(40);
    PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE);
    int waiting = 0;
    while (PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        ++waiting;
    EXPECT_EQ(waiting, 1);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    EXPECT_FALSE(KillTimer(hwnd, 1));
    // Four more periods pass after the timer is killed, enough for a stray tick to show itself.
    QTest::qWait(20);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(WindowTest, PaintingDrawsIntoTheWindowAndGetDCDrawsAtOnce) {
    HWND hwnd = makeTop();
    ShowWindow(hwnd, SW_SHOW);
    paintRed = true;
    // TRUE asks for the background to be erased too, and UpdateWindow then paints at once, without
    // a message loop.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    QImage image = qt::find(hwnd)->surface->grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white)) << "the class background";
    EXPECT_GE(countOf(hwnd, WM_ERASEBKGND), 1);

    HDC hdc = GetDC(hwnd);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Covers 50,50, which was white a moment ago, so a blue pixel there can only come from this
    // drawing.
    RECT r{40, 40, 60, 60};
    FillRect(hdc, &r, blue);
    DeleteObject(blue);
    ReleaseDC(hwnd, hdc);
    // From here the log covers only the second grab.
    seen.clear();
    image = qt::find(hwnd)->surface->grab().toImage();
    EXPECT_EQ(image.pixelColor(50, 50), QColor(0, 0, 255));
    EXPECT_EQ(countOf(hwnd, WM_PAINT), 0) << "showing what GetDC drew repaints nothing";
}

TEST_F(WindowTest, MouseInputArrivesAsButtonMessages) {
    HWND hwnd = makeTop();
    ShowWindow(hwnd, SW_SHOW);
    QWidget* surface = qt::find(hwnd)->surface;
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(12, 34));
    ASSERT_GE(countOf(hwnd, WM_LBUTTONDOWN), 1);
    for (const Seen& s : seen)
        if (s.message == WM_LBUTTONUP) {
            // The position is packed into lParam with x in the low word and y in the high word.
            EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(s.lParam)), 12);
            EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(s.lParam)), 34);
        }
    QTest::mouseDClick(surface, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(countOf(hwnd, WM_RBUTTONDBLCLK), 1);

    // A class without double clicks sees a second press.
    HWND plain = CreateWindow("TEST:PLAIN", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
    // This class was registered with style 0, so the double click has to arrive as WM_LBUTTONDOWN.
    QTest::mouseDClick(qt::find(plain)->surface, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(countOf(plain, WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(countOf(plain, WM_LBUTTONDOWN), 1);
    DestroyWindow(plain);
}

TEST_F(WindowTest, KeysGoThroughTheQueueAndTranslateToCharacters) {
    HWND hwnd = makeTop();
    ShowWindow(hwnd, SW_SHOW);
    QWidget* surface = qt::find(hwnd)->surface;
    // The event is posted, not sent, so it is delivered while GetMessage waits. Qt takes ownership
    // of a posted event and deletes it.
    QCoreApplication::postEvent(surface,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
    // Translation leaves the key message as it is and queues a WM_CHAR behind it. The key code is
    // the capital 'A' whatever the shift state; the character 'a' comes from the event's text.
    EXPECT_TRUE(TranslateMessage(&msg));
    DispatchMessage(&msg);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('a'));
}

TEST_F(WindowTest, TextEnablingAndScrollBarsOfAWindow) {
    HWND hwnd = CreateWindow("TEST:WINDOW", "Report", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0, 0, 200,
                             200, nullptr, nullptr, nullptr, nullptr);
    // Stored so that TearDown destroys this window, which makeTop did not create.
    top = hwnd;
    char text[16];
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 6);
    SetWindowText(hwnd, "Accounts");
    EXPECT_EQ(GetWindowTextLength(hwnd), 8);

    // The return value tells whether the window was disabled before the call: FALSE the first
    // time, TRUE the second. WM_ENABLE is sent only when the state really changes, so its count
    // stays at 1.
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_EQ(countOf(hwnd, WM_ENABLE), 1);
    EXPECT_TRUE(EnableWindow(hwnd, FALSE)) << "it was disabled already";
    EXPECT_EQ(countOf(hwnd, WM_ENABLE), 1);
    EnableWindow(hwnd, TRUE);

    SetScrollRange(hwnd, SB_VERT, 0, 40, TRUE);
    // Returns the previous position, 0. The requested 50 is cut to the range's upper end, 40.
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 50, TRUE), 0);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 40) << "positions stay in the range";
    // Starting at -1 shows that the call really wrote the 0.
    int min = -1;
    int max = -1;
    GetScrollRange(hwnd, SB_VERT, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 40);
}

TEST_F(WindowTest, SetCursorAsksTheParentFirst) {
    HWND hwnd = makeTop();
    HWND child = CreateWindow("TEST:WINDOW", "", WS_CHILD | WS_VISIBLE, 0, 0, 30, 30, hwnd, nullptr,
                              nullptr, nullptr);
    seen.clear();
    // The child's own procedure passes it on as DefWindowProc would.
    EXPECT_TRUE(DefWindowProc(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child),
                              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, hwnd);
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_ARROW));
}

} // namespace

namespace {

TEST_F(WindowTest, AChildWithACaptionClosesThroughItsCloseBox) {
    HWND hwnd = makeTop();
    ShowWindow(hwnd, SW_SHOW);
    HWND legend = CreateWindow("TEST:WINDOW", "Legend", WS_CHILD | WS_CAPTION | WS_SYSMENU,
                               CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, hwnd, nullptr, nullptr, nullptr);
    // Gives the legend a known outer size of 120 by 80, against which the client area is measured.
    MoveWindow(legend, 0, 0, 120, 80, TRUE);
    ShowWindow(legend, SW_SHOW);
    RECT client;
    GetClientRect(legend, &client);
    EXPECT_GE(client.right, 110) << "the frame takes at most a border";
    EXPECT_LT(client.bottom, 80) << "the caption is not client area";
    // The caption and its close box belong to the outer widget, which is why the search starts
    // there and not at the surface.
    auto* close = qt::find(legend)->outer->findChild<QAbstractButton*>();
    ASSERT_NE(close, nullptr);
    // The click only queues WM_SYSCOMMAND. The window lives until that message is dispatched and
    // DefWindowProc acts on it.
    close->click();
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_SYSCOMMAND);
    DispatchMessage(&msg);
    EXPECT_FALSE(IsWindow(legend)) << "the default close destroys it";
}

} // namespace
