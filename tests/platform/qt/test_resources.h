/*
 * Builds a ResourceSet in memory, so that dialog, menu and accelerator code can run without a
 * resource file. Callers use makeTestResources, which returns a fresh set by value, and find the
 * dialog's controls again through the ControlId numbers. A second dialog repeats the first and
 * adds a control of an unknown class, for the failure path.
 */
#pragma once

#include "platform/core/resources.h"
#include "platform/gui/messages.h"

// A small resource library made in the test: one dialog with a control of every kind, a menu
// and an accelerator table.
namespace winsys::testing {

inline DialogControl control(const char* cls, const char* text, int id, int x, int y, int cx,
                             int cy, DWORD style) {
    DialogControl c;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    // Child and visible are added to every control, so the calls below name just the bits in which
    // the controls differ.
    c.style = style | WS_CHILD | WS_VISIBLE;
    return c;
}

// These numbers must stay distinct within the dialog, and apart from IDOK and IDCANCEL, which its
// two push buttons use.
enum ControlId {
    kName = 10,
    kNameLabel = 11,
    kKinds = 12,
    kExpense = 13,
    kIncome = 14,
    kCleared = 15,
    kPayees = 16,
    kAccounts = 17,
    kScroll = 18,
    kDrawn = 19,
    kShade = 20,
    kSorted = 21,
    kNote = 22,
};

inline ResourceSet makeTestResources() {
    ResourceSet set;
    set.strings[3] = "Varnolt";
    DialogTemplate d;
    d.name = "TEST_DIALOG";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.x = 10;
    d.y = 10;
    d.cx = 200;
    d.cy = 160;
    d.caption = "Test Dialog";
    d.className = "BorDlg";
    d.fontName = "Helv";
    d.fontSize = 8;
    // Order matters here. By the Windows dialog rules a label's mnemonic moves to the control
    // after it, so Alt+N on "&Name:" reaches the edit field. WS_GROUP on "E&xpense" opens a radio
    // group that runs on to "I&ncome" and ends at "C&leared", which carries the next WS_GROUP.
    d.controls = {
        control("STATIC", "&Name:", kNameLabel, 4, 4, 40, 8, SS_LEFT),
        control("EDIT", "", kName, 50, 4, 80, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
        control("BUTTON", "Kind", kKinds, 4, 20, 90, 30, BS_GROUPBOX),
        control("BorRadio", "E&xpense", kExpense, 8, 30, 60, 10,
                BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        control("BorRadio", "I&ncome", kIncome, 8, 40, 60, 10, BS_AUTORADIOBUTTON),
        control("BorCheck", "C&leared", kCleared, 100, 30, 60, 10,
                BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
        control("COMBOBOX", "", kPayees, 4, 56, 90, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        control("LISTBOX", "", kAccounts, 100, 56, 90, 40,
                LBS_NOTIFY | LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        control("SCROLLBAR", "", kScroll, 4, 100, 90, 10, SBS_HORZ),
        control("BUTTON", "", kDrawn, 100, 100, 20, 20, BS_OWNERDRAW),
        control("LISTBOX", "", kSorted, 130, 100, 60, 30,
                LBS_SORT | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_BORDER),
        control("EDIT", "", kNote, 4, 112, 90, 20,
                ES_MULTILINE | ES_WANTRETURN | WS_BORDER | WS_TABSTOP),
        control("BorBtn", "&OK", IDOK, 40, 140, 36, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        control("BorBtn", "&C", IDCANCEL, 90, 140, 36, 14, WS_TABSTOP),
        control("BorShade", "", kShade, 2, 136, 196, 22, BSS_GROUP),
    };
    set.dialogs.push_back(d);

    // Copied after the controls are filled in, so the unknown class comes last, behind sixteen
    // valid controls.
    DialogTemplate broken = d;
    broken.name = "BROKEN_DIALOG";
    broken.controls.push_back(control("NoSuchClass", "", 99, 0, 0, 10, 10, 0));
    set.dialogs.push_back(broken);

    MenuTemplate menu;
    menu.name = "TEST_MENU";
    // A popup has id 0 and carries its entries in items; a separator has neither text nor id.
    MenuItem file{"&File", 0, MF_POPUP, {}};
    file.items = {{"&Open...", 2, 0, {}},
                  {"&Save\tCtrl+S", 3, 0, {}},
                  {"", 0, MF_SEPARATOR, {}},
                  {"E&xit", 13, 0, {}}};
    MenuItem options{"&Options", 0, MF_POPUP, {}};
    options.items = {{"Auto &Save", 22, 0, {}}, {"&Toolbar", 34, MF_CHECKED, {}}};
    MenuItem window{"&Window", 0, MF_POPUP, {}};
    window.items = {{"&Cascade", 51, 0, {}}, {"&Tile", 52, 0, {}}};
    // The popups are copied into the menu, so their items have to be complete by now.
    menu.items = {file, options, window};
    set.menus.push_back(menu);

    AcceleratorTable accel;
    accel.name = "TEST_ACCEL";
    // Ctrl+S gives command 3, the same as "&Save" in the menu. F5 gives 33, which no menu item
    // here has, so it can be reached by key alone.
    accel.entries = {{'S', FVIRTKEY | FCONTROL, 3}, {VK_F5, FVIRTKEY, 33}};
    set.accelerators.push_back(accel);
    return set;
}

} // namespace winsys::testing
