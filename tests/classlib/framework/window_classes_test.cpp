/*
 * Tests the C++ wrappers for windows, dialogs and controls against real windows. Object state has
 * to follow the window, and a wrapper has to send the messages its control class understands. The
 * fixture registers two window classes, one that ties WinWindow objects to their handles and one
 * that records the messages it gets, and opens a resource library for each test. Button drawing is
 * checked by reading pixels back from a memory bitmap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "classlib/framework/controls.h"
#include "classlib/framework/window.h"
#include "platform/gui/dialog.h"
#include "platform/qt/device_context.h"
#include "tests/platform/qt/test_resources.h"

using namespace winsys;
using namespace winsys::testing;

namespace {

// Binds the object during WM_CREATE and offers later messages to its HandleCommon first; a nonzero
// result ends the processing. Messages that arrive before the binding find no object and take the
// default path.
LRESULT boundProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        if (WinWindow* object = WinWindow::FromCreateStruct(lParam))
            object->Bind(hwnd);
        return 0;
    }
    if (WinWindow* object = WinWindow::FromWindow(hwnd);
        object && object->HandleCommon(message, wParam, lParam))
        return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Filled by recorderProc and read by the test, which has to clear it before each run.
std::vector<UINT> recorded;

LRESULT recorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Creating a window sends system messages too. Keeping only those from WM_USER up leaves the
    // control messages, which start there.
    if (message >= WM_USER)
        recorded.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL quietProc(HWND, UINT message, WPARAM, LPARAM) {
    // TRUE for WM_INITDIALOG lets the system set the initial focus; FALSE for other messages
    // leaves them to the default handling.
    return message == WM_INITDIALOG;
}

class KavrelWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASS wc;
        wc.lpfnWndProc = boundProc;
        wc.cbWndExtra = 4;
        wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = "TEST:BOUND";
        RegisterClass(&wc);
        // The same structure is used again, so the extra bytes and the brush carry over to the
        // second class.
        wc.lpfnWndProc = recorderProc;
        wc.lpszClassName = "TEST:RECORDER";
        RegisterClass(&wc);
    }
    void SetUp() override { library = openResources(makeTestResources()); }
    void TearDown() override {
        // The dialog came from the library, so it goes first. IsWindow skips tests that opened
        // none or have already destroyed theirs.
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        FreeLibrary(library);
    }
    HWND openDialog() {
        // Kept in the member so that TearDown destroys the dialog even when a test stops early.
        dialog = CreateDialog(library, "TEST_DIALOG", nullptr, quietProc);
        return dialog;
    }
    HINSTANCE library = nullptr;
    HWND dialog = nullptr;
};

TEST_F(KavrelWindowTest, CreateBindsTheObjectToItsWindow) {
    auto* window = new WinWindow("TEST:BOUND", "Legend", WS_OVERLAPPED, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->hwnd, nullptr);
    EXPECT_EQ(window->enabled, 1);
    HWND hwnd = window->Create(10, 20, 150, 90);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(window->hwnd, hwnd);
    EXPECT_EQ(WinWindow::FromWindow(hwnd), window);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(window->right, client.right) << "the size message set the rectangle";
    EXPECT_EQ(window->bottom, client.bottom);
    // WM_MOVE carries x in the low word and y in the high word.
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(window->windowX, 30);
    EXPECT_EQ(window->windowY, 40);

    // An object is bound to one window for good: a second handle is refused with 0, whatever its
    // value, so a made-up one will do.
    EXPECT_EQ(window->SetWindowHandle(reinterpret_cast<HWND>(99)), 0);
    EXPECT_EQ(window->hwnd, hwnd) << "the first handle stays";

    window->SetRelCursorPos(hwnd, MAKELPARAM(5, 6));
    EXPECT_EQ(window->cursorX, 5);
    // A screen point is reduced by the window position set above: 35 - 30 = 5 and 47 - 40 = 7. The
    // relative point before it was stored unchanged.
    window->SetAbsCursorPos(hwnd, MAKELPARAM(35, 47));
    EXPECT_EQ(window->cursorX, 5);
    EXPECT_EQ(window->cursorY, 7);
    window->SetRelCursorPos(nullptr, MAKELPARAM(1, 1));
    EXPECT_EQ(window->cursorX, 5) << "another window's point is not taken";
    // The window goes first, because its procedure looks the object up for each message, including
    // those sent during destruction.
    DestroyWindow(hwnd);
    delete window;
}

TEST_F(KavrelWindowTest, NestedCachedContextsAreSharedAndReleasedByTheLast) {
    WinWindow window("TEST:BOUND", "", WS_OVERLAPPED, nullptr, nullptr, nullptr);
    window.Create();
    // An argument of 0 asks for the shared context. Each GETDC needs its own RELEASEDC: the count
    // goes from 2 to 1 with the context kept, and then to 0, which drops it.
    HDC first = window.GETDC(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(window.GETDC(0), first);
    EXPECT_EQ(window.dcUseCount, 2);
    window.RELEASEDC(first);
    EXPECT_EQ(window.cachedDC, first) << "kept while a use is outstanding";
    window.RELEASEDC(first);
    EXPECT_EQ(window.cachedDC, nullptr);
    EXPECT_EQ(window.dcUseCount, 0);
    HDC own = window.GETDC(1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(window.cachedDC, nullptr) << "a private context is not cached";
    window.RELEASEDC(own);
    DestroyWindow(window.hwnd);
}

TEST_F(KavrelWindowTest, EnableCallsTheSystemOnlyOnAChange) {
    WinWindow window("TEST:BOUND", "", WS_OVERLAPPED, nullptr, nullptr, nullptr);
    window.Create();
    // The object still believes it is enabled, so Enable(1) sees no change and the window stays
    // disabled.
    EnableWindow(window.hwnd, FALSE); // behind the object's back
    window.Enable(1);
    EXPECT_FALSE(IsWindowEnabled(window.hwnd)) << "Enable(1) on an enabled object made no call";
    // Enable(0) brings object and window back in step; only then is Enable(1) a change that
    // reaches the system.
    window.Enable(0);
    window.Enable(1);
    EXPECT_TRUE(IsWindowEnabled(window.hwnd));
    DestroyWindow(window.hwnd);
}

TEST_F(KavrelWindowTest, WrappingAnExistingWindowReadsItsValues) {
    HWND owner = CreateWindow("TEST:BOUND", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                              library, nullptr);
    HWND hdlg = CreateDialog(library, "TEST_DIALOG", owner, quietProc);
    // The wrapper gets nothing but the handle, so parent and instance have to be read from the
    // window.
    WinDialog wrapper(hdlg);
    EXPECT_EQ(wrapper.hwnd, hdlg);
    EXPECT_EQ(wrapper.parent, owner);
    EXPECT_EQ(wrapper.GetInstance(), library);
    // Destroying the owner also destroys the dialog it owns.
    DestroyWindow(owner);
}

// Every BoxCtl operation sends its class's own message.
TEST_F(KavrelWindowTest, ListAndComboBoxesSendTheirOwnMessages) {
    ResourceSet set = makeTestResources();
    DialogTemplate& d = set.dialogs[0];
    d.name = "RECORDING";
    // Recorder windows stand in for a list box and a combo box, so the test sees the raw message
    // numbers and needs no working control.
    d.controls = {control("TEST:RECORDER", "", 10, 0, 0, 10, 10, 0),
                  control("TEST:RECORDER", "", 11, 0, 20, 10, 10, 0)};
    HINSTANCE recording = openResources(set);
    dialog = CreateDialog(recording, "RECORDING", nullptr, quietProc);
    WinDialog wrapper(dialog);
    ListBox list(&wrapper, 10);
    ComboBox combo(&wrapper, 11);
    EXPECT_EQ(list.kind(), 1);
    EXPECT_EQ(combo.kind(), 2);
    char buffer[8];
    // Takes the base class, so the same calls run for both boxes. Their order here is the order of
    // the numbers expected below.
    auto all = [&](BoxCtl& box) {
        recorded.clear();
        box.AddString("x");
        box.DeleteString(0);
        box.Dir(0, "*.BGT");
        box.FindString(-1, "x");
        box.GetCount();
        box.GetCurSel();
        box.GetItemData(0);
        box.GetText(0, buffer);
        box.GetTextLen(0);
        box.Reset();
        box.SelectString(-1, "x");
        box.SetCurSel(0);
        box.SetItemData(0, 1);
        return recorded;
    };
    // The same number can mean different things to the two classes: 0x405 is Reset for a list box
    // but Dir for a combo box. A mixed-up message would therefore do something else instead of
    // simply failing.
    EXPECT_EQ(all(list), (std::vector<UINT>{0x401, 0x403, 0x40E, 0x410, 0x40C, 0x409, 0x41A, 0x40A,
                                            0x40B, 0x405, 0x40D, 0x407, 0x41B}));
    EXPECT_EQ(all(combo), (std::vector<UINT>{0x403, 0x404, 0x405, 0x40C, 0x406, 0x407, 0x410, 0x408,
                                             0x409, 0x40B, 0x40D, 0x40E, 0x411}));
    // Destroyed before its own library is freed; TearDown then finds no window and skips it.
    DestroyWindow(dialog);
    FreeLibrary(recording);
}

TEST_F(KavrelWindowTest, ControlWrappersReachTheirControls) {
    HWND hdlg = openDialog();
    WinDialog wrapper(hdlg);
    EditControl name(&wrapper, kName);
    EXPECT_EQ(name.hwnd, GetDlgItem(hdlg, kName));
    EXPECT_TRUE(name.controlStyle & WS_TABSTOP);
    // Both values written below fit the limit: -12 has three characters and Rent has four.
    name.Limit(4);
    name.SetItem(-12, TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(name.GetItem(&ok), -12);
    EXPECT_TRUE(ok);
    name.SetItem("Rent");
    char text[8];
    EXPECT_EQ(name.GetItem(text, sizeof text), 4);
    EXPECT_STREQ(text, "Rent");

    // The last two arguments are the first and last button of the group; checking one button
    // clears the others in that range.
    RadioButtonCtl expense(&wrapper, kExpense, kExpense, kIncome);
    RadioButtonCtl income(&wrapper, kIncome, kExpense, kIncome);
    income.Check();
    EXPECT_EQ(income.Checked(), BST_CHECKED);
    expense.Check();
    EXPECT_EQ(income.Checked(), BST_UNCHECKED);
    BoxButtonCtl cleared(&wrapper, kCleared);
    cleared.Check(BST_CHECKED);
    EXPECT_EQ(cleared.Checked(), BST_CHECKED);

    ListBox accounts(&wrapper, kAccounts);
    for (const char* a : {"Cash", "Visa", "Bank"})
        accounts.AddString(a);
    accounts.SelectAll();
    EXPECT_EQ(accounts.GetSelCount(), 3);
    // The state comes first and the index second: this deselects item 1 and leaves item 2
    // selected.
    accounts.SetSel(0, 1);
    EXPECT_EQ(accounts.GetSelValue(1), 0);
    EXPECT_NE(accounts.GetSelValue(2), 0);

    ComboBox payees(&wrapper, kPayees);
    payees.AddString("Grocer");
    payees.SetItem("Landlord");
    // The size includes the terminator, so 5 leaves room for four characters and Landlord is cut
    // to Land.
    EXPECT_EQ(payees.GetItem(text, 5), 4);
    EXPECT_STREQ(text, "Land");
    StaticCtl label(&wrapper, kNameLabel);
    label.SetItemData("&Payee:");
    GetDlgItemText(hdlg, kNameLabel, text, sizeof text);
    EXPECT_STREQ(text, "&Payee:");
}

TEST_F(KavrelWindowTest, ScrollCodesMoveThePosition) {
    HWND hdlg = openDialog();
    WinDialog wrapper(hdlg);
    ScrollBarCtl bar(&wrapper, kScroll);
    bar.SetRange(0, 10, TRUE);
    struct Case {
        int start;
        WPARAM code;
        LPARAM lParam;
        int expected;
    };
    // Line steps stop at the ends of the range 0 to 10. The thumb codes take the position from the
    // low word of lParam, so MAKELPARAM(3, 99) gives 3. Page codes leave the position as it was.
    const Case cases[] = {
        {0, SB_LINEUP, 0, 0},        {5, SB_LINEUP, 0, 4},
        {5, SB_LINEDOWN, 0, 6},      {10, SB_LINEDOWN, 0, 10},
        {5, SB_THUMBPOSITION, 7, 7}, {5, SB_THUMBTRACK, MAKELPARAM(3, 99), 3},
        {5, SB_TOP, 0, 0},           {5, SB_BOTTOM, 0, 10},
        {5, SB_PAGEDOWN, 0, 5},      {5, SB_PAGEUP, 0, 5},
        {5, SB_ENDSCROLL, 0, 5},
    };
    for (const Case& c : cases) {
        bar.SetPos(c.start, TRUE);
        EXPECT_EQ(bar.GotScroll(c.code, c.lParam), c.expected) << c.code << " from " << c.start;
        // GotScroll has to move the bar as well as return the new position.
        EXPECT_EQ(bar.GetPos(), c.expected);
    }
    int min = -1;
    int max = -1;
    bar.GetRange(&min, &max);
    EXPECT_EQ(max, 10);
}

// The bitmap of a button: solid red, 8 x 8.
HBITMAP redBitmap() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    return qt::bitmapFromImage(image);
}

// A memory context with a 20 x 20 bitmap to draw on. The context's first bitmap is kept so that it
// can be put back.
struct Drawing {
    HDC dc = nullptr;
    HBITMAP target = nullptr;
    HGDIOBJ old = nullptr;
    COLORREF pixel(int x, int y) const {
        return qt::fromQColor(qt::bitmapImage(target).pixelColor(x, y));
    }
    Drawing() {
        dc = CreateCompatibleDC(nullptr);
        target = CreateCompatibleBitmap(dc, 20, 20);
        old = SelectObject(dc, static_cast<HGDIOBJ>(target));
    }
    ~Drawing() {
        // A bitmap must not be deleted while it is selected, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
    }
};

TEST_F(KavrelWindowTest, BitmapButtonsDrawPressedOneLowerAndDisabledEmbossed) {
    HWND hdlg = openDialog();
    WinDialog wrapper(hdlg);
    // A name that the library lacks leaves the bitmap null, so the test can supply its own.
    ODButtonCtl button(&wrapper, kDrawn, "NO_SUCH_BITMAP", library);
    EXPECT_EQ(button.bitmap, nullptr);
    button.bitmap = redBitmap();

    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = kDrawn;
    dis.rcItem = RECT{0, 0, 20, 20};
    COLORREF red = RGB(255, 0, 0);

    // Each state gets a new target, so pixels of an earlier drawing cannot satisfy a later check.
    Drawing released;
    dis.hDC = released.dc;
    dis.itemState = 0;
    EXPECT_EQ(button.Draw(&dis), 1);
    // The 8 x 8 bitmap is stretched over the inside of the button: red at 2 and 16, no longer at
    // 17. When pressed it moves one pixel right and down, so 2 is no longer red but 17 is.
    EXPECT_EQ(released.pixel(2, 2), red);
    EXPECT_EQ(released.pixel(16, 16), red);
    EXPECT_NE(released.pixel(17, 17), red);

    Drawing pressed;
    dis.hDC = pressed.dc;
    dis.itemState = ODS_SELECTED;
    EXPECT_EQ(button.Draw(&dis), 1);
    EXPECT_NE(pressed.pixel(2, 2), red);
    EXPECT_EQ(pressed.pixel(3, 3), red);
    EXPECT_EQ(pressed.pixel(17, 17), red);

    Drawing disabled;
    dis.hDC = disabled.dc;
    dis.itemState = ODS_DISABLED;
    EXPECT_EQ(button.Draw(&dis), 1);
    // The dark red square comes out in the shadow colour, its lower right edge in the
    // highlight colour; no red is left.
    EXPECT_EQ(disabled.pixel(8, 8), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(disabled.pixel(17, 17), GetSysColor(COLOR_BTNHIGHLIGHT));

    Drawing other;
    dis.hDC = other.dc;
    // A request for another control's ID has to return 0 and leave the target untouched.
    dis.CtlID = kDrawn + 1;
    COLORREF before = other.pixel(10, 10);
    EXPECT_EQ(button.Draw(&dis), 0);
    EXPECT_EQ(other.pixel(10, 10), before);
    // The border pen belongs to the class and not to one button, so Cleanup comes after the last
    // drawing.
    ODButtonCtl::Cleanup();
    EXPECT_EQ(ODButtonCtl::hBorderPen, nullptr);
}

} // namespace
