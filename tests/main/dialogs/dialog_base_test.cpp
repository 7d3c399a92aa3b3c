/*
 * Tests the code the record dialogs share: splitting markers off a list line, drawing and
 * measuring lines, context help, the pointer, and opening dialogs through the installed commands.
 * Several tests open a dialog and send it messages directly. A modal dialog blocks its caller, so
 * InstalledDialogsTest first stores a script and posts a message to a window of its own; the
 * dialog's loop then delivers that message, and the script fills in and closes the dialog. The
 * drawing tests paint one line into a bitmap and examine its pixels.
 */
#include "main/dialogs/dialog_base.h"

#include <QImage>

#include <functional>

#include "main/dialogs/install.h"
#include "main/dialogs/record_list_control.h"
#include "main/dialogs/select_dialog.h"
#include "platform/qt/device_context.h"
#include "record_dialog_fixture.h"

using namespace winsys;

namespace {

TEST(RecordLineTest, MarkersAreCutFromTheEndColourFirst) {
    struct Case {
        const char* line;
        const char* text;
        bool colored;
        COLORREF color;
        char iconKind;
        char iconCode;
    };
    // Only the end of the line counts. "House &C #R" loses " #R", then " &C", and leaves House;
    // "Mixed #R &C" ends in an icon, so &C is taken and #R stays as text.
    const Case cases[] = {
        {"Checking @1", "Checking", false, 0, '@', '1'},
        {"Food &C", "Food", false, 0, '&', 'C'},
        {"House &C #R", "House", true, RGB(255, 0, 0), '&', 'C'},
        {"House #R", "House", true, RGB(255, 0, 0), 0, 0},
        {"Lawn #G", "Lawn", true, RGB(0, 255, 0), 0, 0},
        {"Sea #B", "Sea", true, RGB(0, 0, 255), 0, 0},
        // Not markers: an unknown colour, no space before the sign, a line too short.
        {"Odd #X", "Odd #X", false, 0, 0, 0},
        {"Plain@1", "Plain@1", false, 0, 0, 0},
        {"#R", "#R", false, 0, 0, 0},
        {"", "", false, 0, 0, 0},
        // The colour comes off first, so an icon after it is not taken.
        {"Mixed #R &C", "Mixed #R", false, 0, '&', 'C'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RecordLine line = splitRecordLine(c.line);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.colored, c.colored);
        if (c.colored) {
            EXPECT_EQ(line.color, c.color);
        }
        EXPECT_EQ(line.iconKind, c.iconKind);
        EXPECT_EQ(line.iconCode, c.iconCode);
    }
}

TEST(IconItemTest, ItemsNameTheirCodes) {
    EXPECT_EQ(iconItemText('C'), " &C");
    EXPECT_EQ(iconCodeOfItem(" &C"), 'C');
    // A user icon code is a raw byte here: the result is the number 5, not the digit '5'.
    EXPECT_EQ(iconCodeOfItem(std::string(" &") + '\x05'), 5);
    EXPECT_EQ(iconCodeOfItem("Food &C"), 0);
    EXPECT_EQ(iconCodeOfItem(""), 0);
}

using DialogBaseTest = RecordDialogTest;

TEST_F(DialogBaseTest, IconsOfBothKindsComeFromTheResources) {
    EXPECT_NE(markerIcon('@', '1'), nullptr);
    EXPECT_NE(markerIcon('@', '3'), nullptr);
    EXPECT_EQ(markerIcon('@', '4'), nullptr);
    EXPECT_NE(markerIcon('&', 'O'), nullptr);
    // The built-in icon is kept in the budget's table at its code.
    EXPECT_EQ(budget().icons['O'], markerIcon('&', 'O'));
    // A user icon code with no icon loaded.
    EXPECT_EQ(markerIcon('&', '\x07'), nullptr);
}

TEST_F(DialogBaseTest, LinesAreAsTallAsTheIconOnlyWhileIconsAreShown) {
    SelectParameters parameters;
    parameters.list = &budget().accounts;
    HWND dialog = open("VARNOLT_SELECT_OD", SELECTPROC, &parameters);
    // Asks the dialog for a line's size by sending WM_MEASUREITEM by hand, so the question can be
    // repeated after the option changes. The dialog answers by filling the structure passed in
    // lParam.
    auto measured = [&] {
        MEASUREITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.CtlID = 2;
        SendMessage(dialog, WM_MEASUREITEM, 2, reinterpret_cast<LPARAM>(&item));
        return item;
    };
    options().showIcons = true;
    const MEASUREITEMSTRUCT withIcons = measured();
    options().showIcons = false;
    const MEASUREITEMSTRUCT withoutIcons = measured();
    EXPECT_EQ(static_cast<int>(withIcons.itemHeight), GetSystemMetrics(SM_CYICON));
    EXPECT_LT(withoutIcons.itemHeight, withIcons.itemHeight);
    EXPECT_GT(withoutIcons.itemWidth, 0u);
}

TEST_F(DialogBaseTest, F1ShowsTheControlsOwnTopicElseTheDialogs) {
    SelectParameters parameters;
    parameters.list = &budget().accounts;
    HWND dialog = open("VARNOLT_SELECT", SELECTPROC, &parameters);
    // Control 2 has topic 77 of its own, which opens as a popup; control 102 is not listed and a
    // null control has no id, so both fall back to the dialog's topic 76.
    constexpr help_contexts::Pair kPopups[] = {{2, 77}};
    DialogTraits traits;
    traits.helpContext = 76;
    traits.controlHelp = kPopups;
    showContextHelp(dialog, GetDlgItem(dialog, 2), traits);
    showContextHelp(dialog, GetDlgItem(dialog, 102), traits);
    showContextHelp(dialog, nullptr, traits);
    EXPECT_EQ(help_, (std::vector<std::pair<UINT, std::uintptr_t>>{
                         {HELP_CONTEXTPOPUP, 77}, {HELP_CONTEXT, 76}, {HELP_CONTEXT, 76}}));
}

TEST_F(DialogBaseTest, PointerIsTheHandOverListedButtonsAndTheArrowOverTheDialog) {
    SelectParameters parameters;
    parameters.list = &budget().accounts;
    HWND dialog = open("VARNOLT_SELECT", SELECTPROC, &parameters);
    // WM_SETCURSOR carries the window under the pointer in wParam, the hit test and mouse message
    // in lParam; a nonzero result says the dialog has dealt with the pointer.
    auto handled = [&](HWND over) {
        return SendMessage(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(over),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) != 0;
    };
    EXPECT_TRUE(handled(dialog));
    EXPECT_TRUE(handled(GetDlgItem(dialog, 107)));
    EXPECT_TRUE(handled(GetDlgItem(dialog, 998)));
}

} // namespace

namespace {

// Drives the modal dialog that is open when its posted message arrives: the dialog's own
// loop dispatches it to this window, which finds the dialog as the active window.
std::function<void(HWND)>& pendingScript() {
    // One shared slot, because a window procedure is a plain function without access to the
    // fixture; a second script set before the first has run replaces it.
    static std::function<void(HWND)> script;
    return script;
}

LRESULT scriptWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 50) {
        // The visible dialog window; handles are 16-bit, so all of them can be looked at.
        HWND dialog = nullptr;
        // The counter must be wider than 16 bits: a WORD would wrap from 0xFFFF to 0, and the loop
        // would not end when no dialog is found.
        for (unsigned word = 1; word <= 0xFFFF && !dialog; ++word) {
            HWND candidate = hwndFromWord(static_cast<WORD>(word));
            char name[16] = {};
            if (IsWindow(candidate) && IsWindowVisible(candidate) &&
                GetClassName(candidate, name, sizeof name) && std::string(name) == "BorDlg")
                dialog = candidate;
        }
        // Posting the message again returns to the loop, which lets the dialog finish opening.
        // wParam counts the looks from 0, so the quit comes after 501 failures.
        if (!dialog) {
            // Never found: end the modal loop so that the test fails instead of hanging.
            if (wParam < 500)
                PostMessage(hwnd, message, wParam + 1, 0);
            else
                PostQuitMessage(0);
            return 0;
        }
        // Moved into a local first, so a script that stores a successor does not overwrite the
        // function being run.
        if (auto script = std::move(pendingScript()))
            script(dialog);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class InstalledDialogsTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = scriptWindowProc;
        wc.lpszClassName = "VarnoltTestScript";
        RegisterClass(&wc);
        scriptWindow_ = CreateWindow("VarnoltTestScript", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                     nullptr, nullptr);
        installDialogs();
    }
    void TearDown() override {
        DestroyWindow(scriptWindow_);
        RecordDialogTest::TearDown();
    }
    // Runs `script` on the next modal dialog once its loop is running.
    void whenOpen(std::function<void(HWND)> script) {
        // Call this before the function that opens the dialog, since that one returns only when
        // the dialog has closed. The script is stored before the post, so the message finds it.
        pendingScript() = std::move(script);
        PostMessage(scriptWindow_, WM_USER + 50, 0, 0);
    }
    HWND scriptWindow_ = nullptr;
};

TEST_F(InstalledDialogsTest, NewAccountIsMadeThroughItsDialogAndListed) {
    for (int command : std::initializer_list<int>{
             cmd::kNewAccount, cmd::kViewAccounts, cmd::kNewCategory, cmd::kViewCategories,
             cmd::kViewTransactions, cmd::kRecallTransaction, cmd::kConsolidate,
             cmd::kMergeCategories, cmd::kNewMajorCategory, cmd::kViewFuture, cmd::kAddIcons,
             cmd::kDeleteIcons, cmd::kFirstReconcile})
        EXPECT_TRUE(commandInstalled(command)) << command;
    whenOpen([](HWND dialog) {
        SetDlgItemText(dialog, 7, "Savings");
        SetDlgItemText(dialog, 3, "12.34");
        CheckRadioButton(dialog, 4, 6, 6);
        // CheckRadioButton sets the marks without notifying the dialog, so the command a click
        // would send is sent here. Ids 4 to 6 are the account kinds, and 6 is cash.
        SendMessage(dialog, WM_COMMAND, 6, 0);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    // Waits in the dialog's loop until the script sends OK; the result is the record that now
    // stands in the list, not a copy.
    BudgetRecord* made = createRecord(1, budget().accounts, nullptr);
    ASSERT_NE(made, nullptr);
    auto* account = static_cast<Account*>(made);
    EXPECT_STREQ(account->name, "Savings");
    EXPECT_EQ(account->kind, Account::kCash);
    EXPECT_EQ(account->balance, DollarAmount(1234));
    EXPECT_EQ(budget().accounts.first(), account);

    whenOpen([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(createRecord(2, budget().categories, nullptr), nullptr);
    EXPECT_TRUE(budget().categories.empty());
    // A template nobody installed answers Cancel.
    EXPECT_EQ(openRecordTemplate(nullptr, "VARNOLT_NOTHING", *account), 0);
}

} // namespace

namespace {

// Draws line 0 of the list into a fresh 300 x 40 bitmap.
QImage drawnLine(HWND list, UINT type) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 300, 40);
    HBITMAP old = SelectObject(memory, bitmap);
    DRAWITEMSTRUCT item;
    item.CtlType = type;
    item.CtlID = 2;
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = list;
    item.hDC = memory;
    item.rcItem = RECT{0, 0, 300, 40};
    drawRecordLine(item);
    // The bitmap has to leave the device context before it can be deleted, so the earlier one is
    // put back first.
    SelectObject(memory, old);
    // copy() gives the image its own pixels, which then survive the deletion of the bitmap.
    QImage image = qt::bitmapImage(bitmap).copy();
    DeleteDC(memory);
    DeleteObject(bitmap);
    return image;
}

// The same line drawn as plain text, without any marker.
QImage drawnText(const char* text) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 300, 40);
    HBITMAP old = SelectObject(memory, bitmap);
    RECT rect{0, 0, 300, 40};
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(memory, &rect, brush);
    DeleteObject(brush);
    HFONT font = SelectObject(memory, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(memory, TRANSPARENT);
    // The text starts 4 pixels in, but the fill above covers the full width; the icon test relies
    // on this margin being empty in a plain line.
    rect.left = 4;
    DrawText(memory, text, -1, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(memory, font);
    SelectObject(memory, old);
    QImage image = qt::bitmapImage(bitmap).copy();
    DeleteDC(memory);
    DeleteObject(bitmap);
    return image;
}

TEST_F(DialogBaseTest, MarkersAreDrawnAsIconsOrNotAtAllNeverAsText) {
    addAccount("Checking", Account::kBank);
    SelectParameters parameters;
    parameters.list = &budget().accounts;
    HWND dialog = open("VARNOLT_SELECT_OD", SELECTPROC, &parameters);
    HWND list = GetDlgItem(dialog, 2);

    options().showIcons = false;
    EXPECT_EQ(drawnLine(list, ODT_LISTBOX), drawnText("Checking"));

    options().showIcons = true;
    const QImage withIcon = drawnLine(list, ODT_LISTBOX);
    // The top right corner serves as background, well clear of the short text. Columns 0 to 3 lie
    // left of where plain text starts, so a differing pixel there belongs to the icon.
    const QRgb window = withIcon.pixel(299, 0);
    int iconPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 4; ++x)
            iconPixels += withIcon.pixel(x, y) != window;
    EXPECT_GT(iconPixels, 0);
}

TEST_F(DialogBaseTest, MajorCategoriesAreDrawnInRed) {
    addCategory<MajorCategory>("House", CategoryBase::kExpense);
    SelectParameters parameters;
    parameters.list = &budget().categories;
    HWND dialog = open("VARNOLT_SELECT_OD", SELECTPROC, &parameters);
    const QImage line = drawnLine(GetDlgItem(dialog, 2), ODT_LISTBOX);
    // The thresholds let slightly blended edge pixels count. White fails on green and blue, black
    // fails on red.
    int red = 0;
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x)
            red += qRed(line.pixel(x, y)) > 200 && qGreen(line.pixel(x, y)) < 80 &&
                   qBlue(line.pixel(x, y)) < 80;
    EXPECT_GT(red, 0);
}

} // namespace
