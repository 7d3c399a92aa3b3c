/*
 * Tests dialogs built from a template against the Qt widgets behind them, in both directions:
 * Win32-style calls are checked in the widgets, and Qt input is checked in the messages that reach
 * the dialog procedure. That procedure is a plain function, so it records into file-level
 * variables, which the tests read afterwards. The fixture loads a new resource library before each
 * test and resets part of that state. Tests that inspect controls use the modeless dialog from
 * open(). The modal ones run DialogBox with a procedure that queues a key at WM_INITDIALOG, since
 * nothing else could end the loop.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

#include "platform/gui/dialog.h"
#include "platform/qt/controls.h"
#include "platform/qt/window_system.h"
#include "tests/platform/qt/test_resources.h"

using namespace winsys;
using namespace winsys::testing;

namespace {

// One WM_COMMAND, already unpacked from its packed parameters.
struct Command {
    int id;
    WORD code;
    HWND control;
};

// Kept in order of arrival, so the last element is the newest notification.
std::vector<Command> commands;
std::vector<UINT> measured;
std::vector<DRAWITEMSTRUCT> drawn;
// SetUp does not reset this one, so a test that reads it clears it first.
std::vector<HWND> cursorOver;
LPARAM initParam = 0;
HWND initFocus = nullptr;
// The control id whose command ends the dialog; 0 turns this off.
int endOnCommand = 0;

// Answers TRUE for the messages it handles and FALSE for the rest, which leaves those to the
// default dialog handling.
BOOL recordingProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initParam = lParam;
        initFocus = reinterpret_cast<HWND>(wParam);
        // TRUE lets the dialog put the focus on the control named in wParam.
        return TRUE;
    case WM_COMMAND:
        // Commands use the 16-bit packing: the id is the low word of wParam, the notification code
        // the high word of lParam, and the control's handle word the low word of lParam, which
        // hwndFromWord turns back into a handle.
        commands.push_back({LOWORD(wParam), HIWORD(static_cast<std::uintptr_t>(lParam)),
                            hwndFromWord(LOWORD(static_cast<std::uintptr_t>(lParam)))});
        if (endOnCommand && LOWORD(wParam) == endOnCommand)
            EndDialog(hdlg, LOWORD(wParam));
        return TRUE;
    case WM_SETCURSOR:
        cursorOver.push_back(reinterpret_cast<HWND>(wParam));
        return TRUE;
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measured.push_back(mis->CtlType);
        // The owner-draw test later expects this height in the rectangles of the list's lines.
        mis->itemHeight = 18;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // The structure is copied because the pointer is only good during the message. The device
        // context in the copy may be tested for null afterwards but not drawn on.
        drawn.push_back(*dis);
        // A solid fill gives the tests a colour they can look for in the grabbed pixels. The brush
        // belongs to this procedure, so it is deleted again.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dis->hDC, &dis->rcItem, red);
        DeleteObject(red);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Goes from the id to the handle, then to the Qt-side window, then to the widget that takes the
// input. That widget need not be the window's outer one, which the tests reach separately for
// geometry and for the combo box. Returns null when there is no such window or it has no control.
QWidget* widgetOf(HWND hdlg, int id) {
    qt::Window* w = qt::find(GetDlgItem(hdlg, id));
    return w && w->control ? w->control->focusWidget() : nullptr;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Widgets cannot be created before the application object exists.
        qt::ensureApplication();
        library = openResources(makeTestResources());
        commands.clear();
        measured.clear();
        drawn.clear();
        endOnCommand = 0;
    }
    void TearDown() override {
        // Modal tests leave the handle null, and IsWindow covers that. The dialog goes before the
        // library it was created from.
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        FreeLibrary(library);
    }
    // WM_INITDIALOG has already run when this returns, so a test can check the 77 passed here, or
    // the recorded measurements, straight away.
    HWND open() {
        dialog = CreateDialogParam(library, "TEST_DIALOG", nullptr, recordingProc, 77);
        ShowWindow(dialog, SW_SHOW);
        return dialog;
    }
    // Returns a copy in order of arrival, so a test has to call it again after further input.
    std::vector<Command> notificationsOf(int id) const {
        std::vector<Command> out;
        for (const Command& c : commands)
            if (c.id == id)
                out.push_back(c);
        return out;
    }

    HINSTANCE library = nullptr;
    HWND dialog = nullptr;
};

TEST_F(DialogTest, TemplateReportsItsControlsByIdWithTextsStylesAndPlaces) {
    HWND hdlg = open();
    ASSERT_NE(hdlg, nullptr);
    EXPECT_EQ(initParam, 77);
    EXPECT_EQ(initFocus, GetDlgItem(hdlg, kName)) << "the first tab stop gets the focus";

    char text[64];
    GetWindowText(hdlg, text, sizeof text);
    EXPECT_STREQ(text, "Test Dialog");
    GetDlgItemText(hdlg, kNameLabel, text, sizeof text);
    EXPECT_STREQ(text, "&Name:");
    GetDlgItemText(hdlg, kExpense, text, sizeof text);
    EXPECT_STREQ(text, "E&xpense");

    for (int id : std::initializer_list<int>{kName, kNameLabel, kKinds, kExpense, kIncome, kCleared,
                                             kPayees, kAccounts, kScroll, kDrawn, kShade, kSorted,
                                             kNote, IDOK, IDCANCEL}) {
        HWND control = GetDlgItem(hdlg, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(GetDlgCtrlID(control), id);
        EXPECT_EQ(GetParent(control), hdlg);
    }
    // An id that is not in the template gives null.
    EXPECT_EQ(GetDlgItem(hdlg, 999), nullptr);
    auto style = static_cast<DWORD>(GetWindowLong(GetDlgItem(hdlg, kAccounts), GWL_STYLE));
    EXPECT_TRUE(style & LBS_MULTIPLESEL);
    EXPECT_TRUE(style & WS_CHILD);
    style = static_cast<DWORD>(GetWindowLong(GetDlgItem(hdlg, kExpense), GWL_STYLE));
    // The button type is a number held in the low bits and not a set of flags, so it is masked out
    // and compared as a whole.
    EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
    GetClassName(GetDlgItem(hdlg, kPayees), text, sizeof text);
    EXPECT_STREQ(text, "ComboBox");

    // Dialog units become pixels by the dialog font's character size.
    RECT r{50, 4, 130, 16};
    // The rectangle holds edges, so the field is 130 - 50 = 80 units wide and 16 - 4 = 12 high.
    // The call converts it in place, and the widget's geometry is then compared in pixels.
    MapDialogRect(hdlg, &r);
    QRect geometry = qt::find(GetDlgItem(hdlg, kName))->outer->geometry();
    EXPECT_EQ(geometry.left(), r.left);
    EXPECT_EQ(geometry.top(), r.top);
    EXPECT_EQ(geometry.width(), r.right - r.left);
    EXPECT_EQ(geometry.height(), r.bottom - r.top);
    // The low word is the character width and the high word its height. Only lower limits are
    // checked, because the values depend on the font.
    LONG units = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(static_cast<DWORD>(units)), 3);
    EXPECT_GT(HIWORD(static_cast<DWORD>(units)), 8);
}

// One unusable control gives up the whole dialog. The modeless call reports that with null, the
// modal one with -1, which stays apart from the ids that EndDialog returns here.
TEST_F(DialogTest, MissingTemplateOrUnknownControlClassMakesNoDialog) {
    EXPECT_EQ(CreateDialog(library, "NO_SUCH_DIALOG", nullptr, recordingProc), nullptr);
    EXPECT_EQ(CreateDialog(library, "BROKEN_DIALOG", nullptr, recordingProc), nullptr);
    EXPECT_EQ(DialogBox(library, "BROKEN_DIALOG", nullptr, recordingProc), -1);
}

TEST_F(DialogTest, ClicksOnRealWidgetsArriveAsButtonNotifications) {
    HWND hdlg = open();
    // QTest delivers the press and release before it returns, so the notification can be read
    // without running a message loop.
    QTest::mouseClick(widgetOf(hdlg, IDOK), Qt::LeftButton);
    ASSERT_EQ(notificationsOf(IDOK).size(), 1u);
    EXPECT_EQ(notificationsOf(IDOK)[0].code, BN_CLICKED);
    EXPECT_EQ(notificationsOf(IDOK)[0].control, GetDlgItem(hdlg, IDOK));

    // Automatic radio buttons check themselves and clear the rest of their group.
    QTest::mouseClick(widgetOf(hdlg, kExpense), Qt::LeftButton);
    QTest::mouseClick(widgetOf(hdlg, kIncome), Qt::LeftButton);
    EXPECT_EQ(IsDlgButtonChecked(hdlg, kIncome), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hdlg, kExpense), BST_UNCHECKED);
    // One click makes one notification; the button checking itself adds no second one.
    EXPECT_EQ(notificationsOf(kIncome).size(), 1u);

    QTest::mouseClick(widgetOf(hdlg, kCleared), Qt::LeftButton);
    EXPECT_EQ(IsDlgButtonChecked(hdlg, kCleared), BST_CHECKED);
    EXPECT_EQ(notificationsOf(kCleared).size(), 1u);

    // The pointer over a control asks the dialog for the cursor first.
    cursorOver.clear();
    // The event is made by hand, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widgetOf(hdlg, IDOK), &enter);
    ASSERT_FALSE(cursorOver.empty());
    EXPECT_EQ(cursorOver.back(), GetDlgItem(hdlg, IDOK));
}

TEST_F(DialogTest, ListComboAndEditInputArriveAsTheirNotifications) {
    HWND hdlg = open();
    for (const char* name : {"Checking", "Savings", "Visa"})
        SendDlgItemMessage(hdlg, kAccounts, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    for (const char* payee : {"Grocer", "Landlord"})
        SendDlgItemMessage(hdlg, kPayees, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(payee));
    ASSERT_TRUE(commands.empty()) << "filling controls from code notifies nobody";

    auto* list = static_cast<QListWidget*>(widgetOf(hdlg, kAccounts));
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the list widget.
    QRect item = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_FALSE(notificationsOf(kAccounts).empty());
    EXPECT_EQ(notificationsOf(kAccounts).back().code, LBN_SELCHANGE);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kAccounts, LB_GETSEL, 1, 0), 1);
    // A double click is a series of presses and releases that may notify more than once, so only
    // the last notification is checked.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(notificationsOf(kAccounts).back().code, LBN_DBLCLK);

    auto* edit = widgetOf(hdlg, kName);
    QTest::keyClicks(edit, "Rent");
    ASSERT_FALSE(notificationsOf(kName).empty());
    EXPECT_EQ(notificationsOf(kName).back().code, EN_CHANGE);
    char text[32];
    GetDlgItemText(hdlg, kName, text, sizeof text);
    EXPECT_STREQ(text, "Rent");

    // The combo box itself is the outer widget; the widget with the focus may be the edit field
    // inside it.
    QComboBox* combo = qobject_cast<QComboBox*>(qt::find(GetDlgItem(hdlg, kPayees))->outer);
    // A key press chooses a line as a user would, so it notifies, unlike CB_SETCURSEL sent by the
    // program.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_FALSE(notificationsOf(kPayees).empty());
    EXPECT_EQ(notificationsOf(kPayees).back().code, CBN_SELCHANGE);
}

TEST_F(DialogTest, DropDownShowsOnlyItsFieldAndAddingLinesSelectsNone) {
    HWND hdlg = open();
    HWND payees = GetDlgItem(hdlg, kPayees);
    RECT closed;
    GetWindowRect(payees, &closed);
    // With the corner at 0, the right and bottom edges are the size itself: 90 by 60 units. The
    // closed box must stay under half that height, 30 units.
    RECT templateSize{0, 0, 90, 60};
    MapDialogRect(hdlg, &templateSize);
    EXPECT_LT(closed.bottom - closed.top, templateSize.bottom / 2)
        << "the template's height includes the list the box opens";

    for (const char* payee : {"Grocer", "Landlord"})
        SendDlgItemMessage(hdlg, kPayees, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(payee));
    // A QComboBox by itself makes the first line added to an empty box current; the Win32 rule is
    // that no line is selected until someone selects it.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kPayees, CB_GETCURSEL, 0, 0), CB_ERR);
    // The buffer starts with text so that the check shows an empty string was really written.
    char text[32] = "x";
    GetDlgItemText(hdlg, kPayees, text, sizeof text);
    EXPECT_STREQ(text, "");
    SendDlgItemMessage(hdlg, kPayees, CB_SETCURSEL, 1, 0);
    SendDlgItemMessage(hdlg, kPayees, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Baker"));
    EXPECT_EQ(SendDlgItemMessage(hdlg, kPayees, CB_GETCURSEL, 0, 0), 2) << "Landlord moved down";
}

// The mnemonic N belongs to the label "&Name:". A label cannot take the focus, so the key goes on
// to the edit field it names. The focus starts on another control so that the move can be seen.
TEST_F(DialogTest, AMnemonicMovesToItsFieldWithTheTextSelected) {
    HWND hdlg = open();
    SetDlgItemText(hdlg, kName, "Rent");
    SetFocus(GetDlgItem(hdlg, kNote));
    MSG alt{};
    alt.hwnd = GetDlgItem(hdlg, kNote);
    alt.message = WM_SYSKEYDOWN;
    alt.wParam = 'N';
    EXPECT_TRUE(IsDialogMessage(hdlg, &alt));
    // Lets Qt finish any pending focus work before the focus is asked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(GetFocus(), GetDlgItem(hdlg, kName));
    // EM_GETSEL packs the start in the low word and the end in the high word, so 0 and 4 cover all
    // of "Rent".
    EXPECT_EQ(SendDlgItemMessage(hdlg, kName, EM_GETSEL, 0, 0), MAKELONG(0, 4))
        << "typing replaces the field's text";
}

TEST_F(DialogTest, AMnemonicSeveralControlsShareDoesNotPressTheButton) {
    HWND hdlg = open();
    SetDlgItemText(hdlg, kNameLabel, "&Cash:"); // Cancel is "&C" too
    // Drops what was recorded so far, so that the loop below judges only the key.
    commands.clear();
    MSG alt{};
    alt.hwnd = GetDlgItem(hdlg, kName);
    alt.message = WM_SYSKEYDOWN;
    alt.wParam = 'C';
    EXPECT_TRUE(IsDialogMessage(hdlg, &alt));
    for (const Command& c : commands)
        EXPECT_NE(c.id, IDCANCEL) << "a shared key only moves the focus";
}

// Each kind of control is changed through its program-side call, and one check at the end covers
// them all. The values read back afterwards show that the calls did take effect and were not just
// silent.
TEST_F(DialogTest, ChangesMadeByTheProgramNotifyNobody) {
    HWND hdlg = open();
    SendDlgItemMessage(hdlg, kAccounts, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Cash"));
    commands.clear();
    SetDlgItemText(hdlg, kName, "Salary");
    SetDlgItemText(hdlg, kNote, "a\r\nb");
    SendDlgItemMessage(hdlg, kAccounts, LB_SETSEL, 1, 0);
    CheckDlgButton(hdlg, kCleared, BST_CHECKED);
    CheckRadioButton(hdlg, kExpense, kIncome, kIncome);
    SendDlgItemMessage(hdlg, kPayees, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Grocer"));
    SendDlgItemMessage(hdlg, kPayees, CB_SETCURSEL, 0, 0);
    SetScrollRange(GetDlgItem(hdlg, kScroll), SB_CTL, 0, 10, TRUE);
    SetScrollPos(GetDlgItem(hdlg, kScroll), SB_CTL, 4, TRUE);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(IsDlgButtonChecked(hdlg, kIncome), BST_CHECKED);
    EXPECT_EQ(GetScrollPos(GetDlgItem(hdlg, kScroll), SB_CTL), 4);
    char text[32];
    GetDlgItemText(hdlg, kNote, text, sizeof text);
    EXPECT_STREQ(text, "a\r\nb") << "multi-line edits keep the program's CR LF line ends";
}

TEST_F(DialogTest, ListBoxMessagesFollowTheWindowsRules) {
    HWND hdlg = open();
    auto add = [&](int id, const char* text) {
        return SendDlgItemMessage(hdlg, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    };
    // The lines end up as Apples 0, bananas 1, pears 2, and the indexes below rest on that order.
    add(kSorted, "pears");
    add(kSorted, "Apples");
    add(kSorted, "bananas");
    char text[32];
    SendDlgItemMessage(hdlg, kSorted, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Apples") << "sorted lines ignore case";
    SendDlgItemMessage(hdlg, kSorted, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "bananas");
    // The length does not count the terminator: "pears" is 5.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_GETTEXTLEN, 2, 0), 5);
    // A start of -1 searches from the first line. LB_FINDSTRING accepts a matching beginning in
    // either case, so "BAN" finds "bananas"; LB_FINDSTRINGEXACT needs the whole line, so "ban"
    // finds nothing.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("BAN")),
              1);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("ban")),
              LB_ERR);
    // LB_SELECTSTRING finds by beginning as well, but also selects the line, which LB_GETCURSEL
    // then confirms.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("p")),
              2);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_GETCURSEL, 0, 0), 2);
    SendDlgItemMessage(hdlg, kSorted, LB_SETITEMDATA, 1, 4242);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_GETITEMDATA, 1, 0), 4242);
    // Setting -1 clears the selection and returns LB_ERR even though it worked, so the result
    // alone does not tell success from failure.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_GETCURSEL, 0, 0), LB_ERR);
    // The result is the number of lines left: 3 - 1 = 2. An index past the end deletes nothing and
    // gives LB_ERR.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kSorted, LB_DELETESTRING, 9, 0), LB_ERR);

    // A multiple-selection list: the whole range, its end clamped to the last line.
    for (const char* name : {"a", "b", "c"})
        add(kAccounts, name);
    // LB_SETCURSEL is for single-selection lists; a multiple-selection list refuses it.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kAccounts, LB_SETCURSEL, 0, 0), LB_ERR);
    SendDlgItemMessage(hdlg, kAccounts, LB_SELITEMRANGE, 1, MAKELPARAM(0, 3));
    EXPECT_EQ(SendDlgItemMessage(hdlg, kAccounts, LB_GETSELCOUNT, 0, 0), 3);
    SendDlgItemMessage(hdlg, kAccounts, LB_SETSEL, 0, 1);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kAccounts, LB_GETSEL, 1, 0), 0);
    int selected[4] = {};
    EXPECT_EQ(
        SendDlgItemMessage(hdlg, kAccounts, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)),
        2);
    EXPECT_EQ(selected[1], 2);
    SendDlgItemMessage(hdlg, kAccounts, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kAccounts, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(DialogTest, ComboBoxMessagesReachListAndEditField) {
    HWND hdlg = open();
    for (const char* payee : {"Grocer", "Landlord", "Garage"})
        SendDlgItemMessage(hdlg, kPayees, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(payee));
    EXPECT_EQ(SendDlgItemMessage(hdlg, kPayees, CB_GETCOUNT, 0, 0), 3);
    // "lan" matches the beginning of "Landlord" whatever the case. Selecting the line also puts
    // its text into the edit field, which is read next.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kPayees, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("lan")),
              1);
    char text[32];
    GetDlgItemText(hdlg, kPayees, text, sizeof text);
    EXPECT_STREQ(text, "Landlord");
    SendDlgItemMessage(hdlg, kPayees, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Garage");
    SendDlgItemMessage(hdlg, kPayees, CB_LIMITTEXT, 5, 0);
    QLineEdit* edit =
        qobject_cast<QComboBox*>(qt::find(GetDlgItem(hdlg, kPayees))->outer)->lineEdit();
    QTest::keyClicks(edit, "0123456789");
    GetDlgItemText(hdlg, kPayees, text, sizeof text);
    // Only the length is compared, so it does not matter whether the typed digits replace the text
    // that was in the field.
    EXPECT_EQ(std::string(text).size(), 5u);
    // As with the list box, -1 clears the selection and still returns the error value.
    EXPECT_EQ(SendDlgItemMessage(hdlg, kPayees, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kPayees, CB_GETCURSEL, 0, 0), CB_ERR);
    SendDlgItemMessage(hdlg, kPayees, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendDlgItemMessage(hdlg, kPayees, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(DialogTest, NumbersAndTextsOfControls) {
    HWND hdlg = open();
    // isSigned is the input; ok and value are the expected answers, and a text that is refused
    // gives 0.
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        int value;
    };
    // Numbers must fit 16 bits: 40000 is above the signed limit of 32767 but below the unsigned
    // 65535, and 70000 is above both. Blanks around a number are accepted, other characters after
    // it are not, and a minus sign is refused when unsigned.
    const Case cases[] = {
        {"12", TRUE, TRUE, 12},    {" -5 ", TRUE, TRUE, -5},      {"-5", FALSE, FALSE, 0},
        {"abc", TRUE, FALSE, 0},   {"", TRUE, FALSE, 0},          {"70000", FALSE, FALSE, 0},
        {"40000", TRUE, FALSE, 0}, {"40000", FALSE, TRUE, 40000}, {"12x", TRUE, FALSE, 0}};
    for (const Case& c : cases) {
        SetDlgItemText(hdlg, kName, c.text);
        // Neither TRUE nor FALSE, so the comparison fails if the call leaves the flag unwritten.
        BOOL ok = -1;
        UINT value = GetDlgItemInt(hdlg, kName, &ok, c.isSigned);
        EXPECT_EQ(ok, c.ok) << c.text;
        // The result is unsigned, so -5 has to be cast back before it is compared.
        EXPECT_EQ(static_cast<int>(value), c.value) << c.text;
    }
    SetDlgItemInt(hdlg, kName, static_cast<UINT>(-42), TRUE);
    char text[16];
    GetDlgItemText(hdlg, kName, text, sizeof text);
    EXPECT_STREQ(text, "-42");
    // Texts come back cut to the buffer, always ended.
    SetDlgItemText(hdlg, kName, "Household");
    // A buffer of 5 holds four characters and the terminator, and the result counts the four.
    EXPECT_EQ(GetDlgItemText(hdlg, kName, text, 5), 4);
    EXPECT_STREQ(text, "Hous");
    // The program's 8-bit texts keep their Windows-1252 characters.
    SetDlgItemText(hdlg, kName, "Caf\xe9 \x80 5");
    // In Windows-1252, 0xE9 is an accented e and 0x80 the euro sign. Neither byte is valid UTF-8
    // here, so the text survives only if both directions convert by that code page.
    GetDlgItemText(hdlg, kName, text, sizeof text);
    EXPECT_STREQ(text, "Caf\xe9 \x80 5");
}

TEST_F(DialogTest, OwnerDrawnControlsAreMeasuredAndDrawnByTheDialog) {
    HWND hdlg = open();
    // The list is measured while the dialog is being created, before it has any lines.
    EXPECT_NE(std::find(measured.begin(), measured.end(), ODT_LISTBOX), measured.end());
    SendDlgItemMessage(hdlg, kSorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Food &1"));
    // Grabbing paints the widget at once and off the screen, so WM_DRAWITEM has arrived when the
    // call returns.
    QImage button = widgetOf(hdlg, kDrawn)->grab().toImage();
    bool sawButton = false;
    // Other controls may have been drawn too, so the button's entry is searched for.
    for (const DRAWITEMSTRUCT& d : drawn)
        if (d.CtlType == ODT_BUTTON && d.CtlID == static_cast<UINT>(kDrawn) && d.hDC)
            sawButton = true;
    EXPECT_TRUE(sawButton);
    // A red centre shows that what the dialog drew on the device context reached the widget's
    // pixels.
    EXPECT_EQ(button.pixelColor(button.width() / 2, button.height() / 2), QColor(255, 0, 0));

    // Forgets the button and earlier paints, so that the first entry is the list's first line.
    drawn.clear();
    auto* list = static_cast<QListWidget*>(widgetOf(hdlg, kSorted));
    // Lays the lines out now instead of later; the lines are painted on the viewport, so that is
    // what gets grabbed.
    list->doItemsLayout();
    list->viewport()->grab();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(drawn[0].itemID, 0u);
    EXPECT_EQ(drawn[0].rcItem.bottom - drawn[0].rcItem.top, 18) << "the measured height";
}

// Keys reach the dialog through the queue, so that the dialog keyboard works in the loop.
void postKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
    // Qt's queue takes ownership of posted events, so nothing deletes them here.
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

QWidget* pendingTarget = nullptr;
// The key and its modifiers must be set before DialogBox is called, because keyProc reads them
// during WM_INITDIALOG.
int pendingKey = 0;
Qt::KeyboardModifiers pendingModifiers;

// The procedure for modal dialogs. DialogBox does not return until the dialog ends, so the key is
// queued from inside and handled once the loop runs. OK and Cancel end the dialog with their id
// and are not recorded; everything else, WM_INITDIALOG included, goes on to recordingProc.
BOOL keyProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        pendingTarget = widgetOf(hdlg, kName);
        postKey(pendingTarget, pendingKey, pendingModifiers);
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hdlg, LOWORD(wParam));
        return TRUE;
    }
    return recordingProc(hdlg, message, wParam, lParam);
}

// No button is clicked: the dialog keyboard turns Escape into Cancel's command and Return into
// OK's, and keyProc makes that id the result.
TEST_F(DialogTest, EscapeAndEnterEndAModalDialogThroughItsButtons) {
    struct Case {
        int key;
        int result;
    };
    for (Case c : {Case{Qt::Key_Escape, IDCANCEL}, Case{Qt::Key_Return, IDOK}}) {
        pendingKey = c.key;
        pendingModifiers = Qt::NoModifier;
        EXPECT_EQ(DialogBox(library, "TEST_DIALOG", nullptr, keyProc), c.result);
    }
}

TEST_F(DialogTest, MnemonicsClickTheirButtons) {
    pendingKey = Qt::Key_X;
    pendingModifiers = Qt::AltModifier;
    // Alt+X belongs to "E&xpense". keyProc ends only on OK and Cancel, so recordingProc is told to
    // end on this id.
    endOnCommand = kExpense;
    EXPECT_EQ(DialogBox(library, "TEST_DIALOG", nullptr, keyProc), kExpense);
}

std::vector<MSG> filtered;

// Returning 0 lets the message go on to the dialog, which is why Escape still ends it.
LRESULT filterHook(int code, WPARAM, LPARAM lParam) {
    if (code == static_cast<int>(MSGF_DIALOGBOX))
        filtered.push_back(*reinterpret_cast<MSG*>(lParam));
    return 0;
}

TEST_F(DialogTest, TheMessageFilterSeesTheDialogsKeys) {
    filtered.clear();
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, filterHook, nullptr, 0);
    pendingKey = Qt::Key_Escape;
    pendingModifiers = Qt::NoModifier;
    EXPECT_EQ(DialogBox(library, "TEST_DIALOG", nullptr, keyProc), IDCANCEL);
    // The hook is removed before the ASSERT, which would leave the test early and keep it
    // installed for the tests that follow.
    UnhookWindowsHookEx(hook);
    ASSERT_FALSE(filtered.empty());
    EXPECT_EQ(filtered[0].message, WM_KEYDOWN);
    EXPECT_EQ(filtered[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
}

} // namespace
