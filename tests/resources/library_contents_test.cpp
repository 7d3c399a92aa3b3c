/*
 * Pins down what four resource libraries, VNRSCENU, KAVREL, DRANVELL and VARNOLT, must hold. The
 * tests on VNRSCENU share one handle loaded for the whole suite; the others ask libraryResources
 * for theirs. Dialog tests find a template by name, then its controls by id or class, and compare
 * boxes and styles. Menu tests flatten the tree into strings and compare them with lists joined
 * from shared pieces, so a change to a common popup is made in one list and reaches each menu test
 * that uses it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "classlib/kavrel_resources.h"
#include "platform/core/prompts.h"
#include "platform/core/resources.h"

// What the program's code asks of the libraries by name and number: the templates it builds
// windows from, with the control ids and geometry it relies on, the menus and their command
// numbers, the accelerators, and every picture.
using namespace winsys;

namespace {

// Loads the library once for all tests of the suite. The assertion in SetUp runs before each test,
// and a fatal failure there keeps the test body from running, so the bodies can use the handle
// without checking it.
class Vnrscenu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = LoadLibrary("VNRSCENU"); }
    static void TearDownTestSuite() { FreeLibrary(library); }
    void SetUp() override { ASSERT_NE(library, nullptr); }

    static HINSTANCE library;
};

HINSTANCE Vnrscenu::library = nullptr;

// Position, then size, in the order of the template's fields, so an expected box can be written as
// a plain brace list such as {3, 2, 13, 11}.
struct Box {
    int x, y, cx, cy;
};

// Takes the result of a look-up directly: a missing control fails here and ends the helper before
// the pointer is read. Since failures are reported at these lines and not at the call, what has to
// say which control was meant.
void expectBox(const DialogControl* c, Box box, const char* what) {
    ASSERT_NE(c, nullptr) << what;
    EXPECT_EQ(c->x, box.x) << what;
    EXPECT_EQ(c->y, box.y) << what;
    EXPECT_EQ(c->cx, box.cx) << what;
    EXPECT_EQ(c->cy, box.cy) << what;
}

// Needed where an id alone is ambiguous, as with the toolbar's id 15, which belongs to a button
// and a BorShade frame. Returns the first match or null. The pointer leads into the template's own
// list, so it can be compared with the address of an element there.
const DialogControl* controlWithClass(const DialogTemplate& d, int id, std::string_view cls) {
    for (const DialogControl& c : d.controls)
        if (c.id == id && c.className == cls)
            return &c;
    return nullptr;
}

TEST_F(Vnrscenu, EveryDialogUsesTheBorlandDialogClassAndHelv8) {
    for (const char* name : {"BUTTON_DIALOG", "VARNOLT_MSGWIN", "VARNOLT_PRINT_ABORT",
                             "VARNOLT_ABOUT", "OPEN_DIALOG"}) {
        const DialogTemplate* d = findDialogTemplate(library, name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->className, "BorDlg") << name;
        EXPECT_EQ(d->fontName, "Helv") << name;
        EXPECT_EQ(d->fontSize, 8) << name;
        // The loop variable is the control, so the message gives both the dialog's name and the
        // control's id; ids may repeat within a dialog, as they do in the toolbar.
        for (const DialogControl& c : d->controls)
            EXPECT_TRUE(c.style & WS_CHILD) << name << " control " << c.id;
    }
    // Look-ups by name ignore case, as resource names always have.
    EXPECT_EQ(findDialogTemplate(library, "button_dialog"),
              findDialogTemplate(library, "BUTTON_DIALOG"));
    // An unknown name must give null and not some default template, as the other tests rely on
    // null to notice a missing dialog.
    EXPECT_EQ(findDialogTemplate(library, "VARNOLT_NO_SUCH_DIALOG"), nullptr);
}

TEST_F(Vnrscenu, ToolbarHasFifteenOwnerDrawnButtonsInScreenOrder) {
    const DialogTemplate* d = findDialogTemplate(library, "BUTTON_DIALOG");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cx, 318);
    EXPECT_EQ(d->cy, 15);
    EXPECT_TRUE(d->style & WS_CHILD);
    // The ids in order from left to right, which is not numeric order. The index in this array
    // gives the place on the screen: id 9 at index 1 must be at x = 3 + 14 = 17.
    const int ids[] = {1, 9, 2, 6, 14, 7, 4, 12, 13, 5, 8, 11, 3, 10, 15};
    for (int i = 0; i < 15; ++i) {
        // The frame shares id 15 with the last button: the button is the one found by id.
        const DialogControl* button = d->control(ids[i]);
        // Buttons are 13 wide and placed every 14, leaving a gap of one. The last, at index 14,
        // starts at 199 and ends at 212, inside the frame, which ends at 215.
        expectBox(button, {3 + 14 * i, 2, 13, 11}, "toolbar button");
        EXPECT_EQ(button->className, "BUTTON");
        // The button kind is a number in the low bits and not a set of flags, so it has to be
        // masked out and compared as a whole.
        EXPECT_EQ(button->style & BS_TYPEMASK, BS_OWNERDRAW);
    }
    const DialogControl* frame = controlWithClass(*d, 15, "BorShade");
    expectBox(frame, {1, 1, 214, 13}, "toolbar frame");
    // The low 16 bits hold the styles that belong to the control's class; the general window
    // styles such as WS_CHILD lie above them and are left out of the comparison.
    EXPECT_EQ(frame->style & 0xFFFF, BSS_GROUP);
    // Compares addresses, so the frame has to be the very last control of the template. A control
    // added after it breaks this test even if its own box is right.
    EXPECT_EQ(&d->controls.back(), frame) << "the frame lies behind the buttons";
}

TEST_F(Vnrscenu, StatusLineHoldsTheCommandDateAndTimeTexts) {
    const DialogTemplate* d = findDialogTemplate(library, "VARNOLT_MSGWIN");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, 0);
    EXPECT_EQ(d->y, 185);
    EXPECT_EQ(d->cx, 360);
    EXPECT_EQ(d->cy, 12);
    // Each text lies inside a box checked below. The date runs from 252 to 292 within the box from
    // 250 to 293, and the time from 297 to 337 within the one from 295 to 338. Moving a text means
    // moving its box as well.
    expectBox(d->control(1), {4, 2, 239, 8}, "command text");
    expectBox(d->control(2), {252, 2, 40, 8}, "date");
    expectBox(d->control(3), {297, 2, 40, 8}, "time");
    expectBox(controlWithClass(*d, 101, "BorShade"), {3, 1, 245, 10}, "command box");
    // Both boxes carry id 102, so a look-up by id could not tell them apart. They are counted by
    // class, size and either of the two x positions instead.
    int dateTimeBoxes = 0;
    for (const DialogControl& c : d->controls)
        if (c.id == 102 && c.className == "BorShade" && c.cx == 43 && c.cy == 10 &&
            (c.x == 250 || c.x == 295))
            ++dateTimeBoxes;
    EXPECT_EQ(dateTimeBoxes, 2);
}

TEST_F(Vnrscenu, PrintingBoxShowsThePrinterAndACancelButton) {
    const DialogTemplate* d = findDialogTemplate(library, "VARNOLT_PRINT_ABORT");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Varnolt Print Request");
    // Comparing the four numbers as one vector prints the whole box on failure, not just the first
    // value that differs.
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}), (std::vector<int>{54, 54, 154, 70}));
    EXPECT_TRUE(d->style & WS_VISIBLE) << "a modeless box shows itself";
    // Records that the text was found at all. Without it a reworded or missing text would skip the
    // checks inside the loop and the test would still pass.
    bool fixedText = false;
    for (const DialogControl& c : d->controls)
        if (c.text == "Printing in Process on") {
            fixedText = true;
            // The text is as wide as the dialog, 154, so centring it in its own box centres it in
            // the window.
            expectBox(&c, {0, 9, 154, 10}, "fixed text");
            EXPECT_EQ(c.style & SS_TYPEMASK, SS_CENTER);
        }
    EXPECT_TRUE(fixedText);
    expectBox(d->control(1), {22, 19, 110, 10}, "printer name");
    const DialogControl* cancel = d->control(IDCANCEL);
    expectBox(cancel, {60, 39, 36, 24}, "cancel");
    EXPECT_EQ(cancel->className, "BorBtn");
    EXPECT_EQ(cancel->text, "&C");
}

TEST_F(Vnrscenu, AboutBoxShowsNameVersionIconAndOk) {
    const DialogTemplate* d = findDialogTemplate(library, "VARNOLT_ABOUT");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "");
    // Collects the text of every control, so the checks below only ask that a string occurs
    // somewhere in the box, whatever its id or position.
    std::set<std::string> texts;
    bool icon = false;
    for (const DialogControl& c : d->controls) {
        texts.insert(c.text);
        // For an icon control the text is the name of an icon resource. Looking that name up in
        // the same library catches a dialog that refers to an icon the library does not have.
        if (c.className == "STATIC" && (c.style & SS_TYPEMASK) == SS_ICON) {
            icon = true;
            EXPECT_NE(findImage(library, ImageKind::Icon, c.text.c_str()), nullptr) << c.text;
        }
    }
    EXPECT_TRUE(texts.count("Varnolt for Windows"));
    EXPECT_TRUE(texts.count("Version 3.0"));
    EXPECT_TRUE(icon);
    ASSERT_NE(d->control(IDOK), nullptr);
    EXPECT_EQ(d->control(IDOK)->className, "BorBtn");
    EXPECT_EQ(d->control(IDOK)->text, "&OK");
}

TEST_F(Vnrscenu, OpenDialogTemplateCarriesTheFileDialogControls) {
    const DialogTemplate* d = findDialogTemplate(library, "OPEN_DIALOG");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Open");
    // Pairs of control id and window class. Only these are checked: further controls, positions
    // and texts may change without failing the test, while changing an id or class listed here
    // does.
    const std::pair<int, const char*> controls[] = {
        {1152, "EDIT"},     {1120, "LISTBOX"},    {1121, "LISTBOX"}, {1136, "COMBOBOX"},
        {1137, "COMBOBOX"}, {1090, "STATIC"},     {1088, "STATIC"},  {1089, "STATIC"},
        {IDOK, "BorBtn"},   {IDCANCEL, "BorBtn"}, {1038, "BorBtn"},  {1040, "BorCheck"}};
    for (const auto& [id, cls] : controls) {
        // Fatal, because the next line reads the class through the pointer.
        ASSERT_NE(d->control(id), nullptr) << id;
        EXPECT_EQ(d->control(id)->className, cls) << id;
    }
}

// Every item of a menu, popups opened, as "text=id" in order; separators as "-".
void flatten(const std::vector<MenuItem>& items, std::vector<std::string>& out) {
    // Recurses into popups and closes each with "]", so the depth of an item shows in a flat list.
    // The Account popup becomes "[&Account", "&New...=14", "&View...=15", "]". An item moved out
    // of its popup therefore changes the result even when the order of the items stays the same.
    for (const MenuItem& item : items) {
        if (item.isSeparator())
            out.push_back("-");
        else if (item.isPopup()) {
            out.push_back("[" + item.text);
            flatten(item.items, out);
            out.push_back("]");
        } else
            out.push_back(item.text + "=" + std::to_string(item.id));
    }
}

// A missing menu gives an empty list, so a test may pass the result of findMenu straight in and
// gets a failed comparison instead of a null pointer.
std::vector<std::string> flat(const MenuTemplate* menu) {
    std::vector<std::string> out;
    if (menu != nullptr)
        flatten(menu->items, out);
    return out;
}

// Takes only the top level, one text for each entry of the bar and without the bracket that
// flatten adds. The menu must not be null.
std::vector<std::string> barTexts(const MenuTemplate* menu) {
    std::vector<std::string> out;
    for (const MenuItem& item : menu->items)
        out.push_back(item.text);
    return out;
}

// Opens the File popup without closing it. A test puts the font item after it, or nothing, and
// then kFileLast, whose "]" ends the popup. The numbers are command ids and follow no order: "Add
// I&cons..." is 70 between 4 and 71.
const std::vector<std::string> kFileFirst = {"[&File",
                                             "&New=1",
                                             "&Open...=2",
                                             "&Save=3",
                                             "Save &as...=4",
                                             "-",
                                             "Add I&cons...=70",
                                             "&Delete User Icons...=71",
                                             "-",
                                             "&Export...=5",
                                             "[Import",
                                             "From Varnolt...=6",
                                             "From Clipboard=72",
                                             "From ASCII File...=73",
                                             "From Quicken=74",
                                             "]",
                                             "-",
                                             "&Print=7",
                                             "Pr&inter Setup...=8"};
// The final separator is part of the contract: FramePopupsSitWhereTheFrameLooksForThem requires
// the File popup to end with one.
const std::vector<std::string> kFileLast = {"-", "E&xit=13", "-", "]"};
// Also left open. The main and calendar menus go on with a separator, the clipboard item and "]",
// while the chart menus add only "]".
const std::vector<std::string> kReportsFirst = {
    "[&Reports",           "&Transactions...=9",     "&Accounts=10",
    "T&rends...=11",       "Account &History...=55", "-",
    "Trends &Graph...=35", "&Pie Chart...=46",       "-",
    "&Recall...=63"};
// Whole popups from Account to Help, the same in all four window menus. Future is nested inside
// Transaction, so its "]" is followed by more Transaction items before the popup itself closes.
const std::vector<std::string> kAfterReports = {"[&Account",
                                                "&New...=14",
                                                "&View...=15",
                                                "]",
                                                "[&Category",
                                                "&New...=16",
                                                "&Major...=50",
                                                "&View...=17",
                                                "&Merge...=45",
                                                "]",
                                                "[&Transaction",
                                                "&New...=18",
                                                "&View...=19",
                                                "&Recall...=20",
                                                "-",
                                                "[&Future",
                                                "&New...=58",
                                                "&View...=59",
                                                "]",
                                                "-",
                                                "&Consolidate...=21",
                                                "&Search...=32",
                                                "&Next=33",
                                                "]",
                                                "[&Options",
                                                "Auto &Save=22",
                                                "Auto &Report=23",
                                                "&Warn if Over Budget=24",
                                                "Auto &Backup=25",
                                                "Allow &Duplicate Transactions=47",
                                                "&Use Last Transaction Date=49",
                                                "&Print Checks=69",
                                                "Show &Icons=57",
                                                "&Toolbar=34",
                                                "&Compress=56",
                                                "&Calculator=31",
                                                "Ca&lendar=65",
                                                "&Mortgage Calculator=75",
                                                "]",
                                                "[&Window",
                                                "&Cascade=51",
                                                "&Tile=52",
                                                "Arrange &Icons=53",
                                                "Close &All=54",
                                                "]",
                                                "[&Help",
                                                "I&ndex=26",
                                                "&Introduction\tF1=27",
                                                "-",
                                                "&About=48",
                                                "]"};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(Vnrscenu, MainMenuHoldsEveryItemWithItsCommandInOrder) {
    const MenuTemplate* menu = findMenu(library, "VARNOLT_MENU");
    ASSERT_NE(menu, nullptr);
    // Compares the complete sequence, so an added, missing or moved item fails as surely as a
    // changed text or number. &, tabs and dots in the texts count too.
    EXPECT_EQ(flat(menu), join({kFileFirst,
                                {"&Fonts...=30"},
                                kFileLast,
                                kReportsFirst,
                                {"-", "C&lipboard=29", "]"},
                                kAfterReports}));
}

TEST_F(Vnrscenu, CalendarMenuAddsItsPopupAfterFile) {
    const MenuTemplate* menu = findMenu(library, "VARNOLT_CAL_MENU");
    ASSERT_NE(menu, nullptr);
    // Differs from the main menu only by the Calendar popup, placed after the "]" of File and
    // before Reports. That extra entry moves all later popups one place to the right.
    EXPECT_EQ(flat(menu),
              join({kFileFirst,
                    {"&Fonts...=30"},
                    kFileLast,
                    {"[Ca&lendar", "&Next Month=66", "&Prior Month=67", "&Go To Date...=68", "]"},
                    kReportsFirst,
                    {"-", "C&lipboard=29", "]"},
                    kAfterReports}));
}

TEST_F(Vnrscenu, ChartMenusHaveGraphPopupsAndNoFontsOrClipboard) {
    // Fonts is a popup inside Graph, and its first "]" closes only Fonts. The second &Title, with
    // id 44, then belongs to Graph, while the one with id 38 belongs to Fonts.
    const std::vector<std::string> bar = {
        "[&Graph", "[&Fonts",      "&Title...=38",   "&Axis...=39", "&Legend...=40",
        "]",       "&Title...=44", "&Options...=41", "&Legend=43",  "]"};
    // Matches the Graph list without &Axis (39) and &Options (41); the items left keep the same
    // command numbers, so one number means the same in both menus.
    const std::vector<std::string> pie = {"[&Graph",       "[&Fonts", "&Title...=38",
                                          "&Legend...=40", "]",       "&Title...=44",
                                          "&Legend=43",    "]"};
    EXPECT_EQ(flat(findMenu(library, "VARNOLT_GRAPH_MENU")),
              join({kFileFirst, kFileLast, bar, kReportsFirst, {"]"}, kAfterReports}));
    EXPECT_EQ(flat(findMenu(library, "VARNOLT_PIE_MENU")),
              join({kFileFirst, kFileLast, pie, kReportsFirst, {"]"}, kAfterReports}));
}

TEST_F(Vnrscenu, FramePopupsSitWhereTheFrameLooksForThem) {
    // The Window popup (the MDI window list) and the Transaction popup (the reconcile popup
    // is appended to it) are found by position.
    const std::pair<const char*, int> bars[] = {{"VARNOLT_MENU", 0},
                                                {"VARNOLT_GRAPH_MENU", 1},
                                                {"VARNOLT_PIE_MENU", 1},
                                                {"VARNOLT_CAL_MENU", 1}};
    // shift is the number of popups standing between File and Reports. In the main menu
    // Transaction is entry 4 and Window entry 6 of 8; with one more popup they are entries 5 and 7
    // of 9.
    for (const auto& [name, shift] : bars) {
        const MenuTemplate* menu = findMenu(library, name);
        ASSERT_NE(menu, nullptr) << name;
        const auto texts = barTexts(menu);
        // Fatal, since the positions read below would lie outside a shorter list.
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(8 + shift)) << name;
        EXPECT_EQ(texts[static_cast<std::size_t>(6 + shift)], "&Window") << name;
        EXPECT_EQ(texts[static_cast<std::size_t>(4 + shift)], "&Transaction") << name;
        // The recent files go after the File popup's last separator, at its end.
        EXPECT_TRUE(menu->items[0].items.back().isSeparator()) << name;
    }
}

TEST_F(Vnrscenu, NoteMenuHasFileAndEdit) {
    // This menu has its own command numbers. 4 is Cancel and 5 is Exit here, but in the main menu
    // they are "Save &as..." and "&Export...", so a number can only be read together with its
    // menu.
    EXPECT_EQ(
        flat(findMenu(library, "VARNOLT_NOTE_MENU")),
        (std::vector<std::string>{"[&File", "&Import...=10", "&Cancel=4", "E&xit=5", "]", "[&Edit",
                                  "&Undo=6", "Cu&t=7", "&Copy=8", "&Paste=9", "]"}));
}

TEST_F(Vnrscenu, AcceleratorsSendTheirCommands) {
    const AcceleratorTable* table = findAccelerators(library, "VARNOLT_ACCEL");
    ASSERT_NE(table, nullptr);
    // FVIRTKEY makes the letter a key code and not a character, so Ctrl+S is matched by the key
    // pressed, whatever the state of Caps Lock.
    const BYTE ctrl = FVIRTKEY | FCONTROL;
    // The numbers are those of the main menu: Ctrl+S sends 3, &Save, and Ctrl+E sends 32, &Search.
    // 0x74 is the F5 key, pressed without Ctrl, and sends 33, &Next. Renumbering a menu item means
    // changing its entry here as well.
    const std::vector<Accelerator> expected = {
        {'S', ctrl, 3},  {'P', ctrl, 7},  {'X', ctrl, 13}, {'T', ctrl, 9},
        {'N', ctrl, 18}, {'R', ctrl, 20}, {'E', ctrl, 32}, {0x74, FVIRTKEY, 33}};
    // The order and the number of entries count, not just their presence.
    EXPECT_EQ(table->entries, expected);
}

TEST_F(Vnrscenu, CarriesEveryBitmapIconAndCursor) {
    // Bitmaps are found by name or by number. A button's images are numbered by adding thousands
    // to its id: button 102 has 1102, 2102 and so on to 6102, which makes 84 images for the 14
    // buttons checked below.
    for (const char* name : {"ACCTHIST", "CALENDAR", "DECREMENT_BUTTON", "EXIT", "HELP",
                             "INCREMENT_BUTTON", "NEXT", "OPEN", "PIECHART", "PRINTER", "RECALL",
                             "REPORT", "SAVE", "SEARCH", "TRANS", "TRENDS", "TRGRAPH"})
        EXPECT_NE(findImage(library, ImageKind::Bitmap, name), nullptr) << name;
    // Six images for every bitmap button from 102 to 115.
    for (UINT id = 102; id <= 115; ++id)
        for (UINT offset = 1000; offset <= 6000; offset += 1000)
            EXPECT_NE(findImage(library, ImageKind::Bitmap, id + offset), nullptr) << id + offset;
    std::vector<std::string> icons = {"A_VARNOLT_ICON", "CASH_ICON", "CC_ICON", "CHECK_ICON",
                                      "VARNOLT_MORTCALC_ICON"};
    // Nine digits and the letters A to O make 24 category icons, each told apart by the last
    // character of its name.
    for (char c : std::string("123456789ABCDEFGHIJKLMNO"))
        icons.push_back(std::string("CATEGORY_ICON_") + c);
    for (const std::string& name : icons)
        EXPECT_NE(findImage(library, ImageKind::Icon, name.c_str()), nullptr) << name;
    for (const char* name : {"HAND", "VN_MAGNIFY_GLASS"})
        EXPECT_NE(findImage(library, ImageKind::Cursor, name), nullptr) << name;
    // A kind is part of a picture's name: the toolbar's bitmap is no icon.
    EXPECT_EQ(findImage(library, ImageKind::Icon, "PIECHART"), nullptr);
}

TEST_F(Vnrscenu, CategoryIconsAreAllDifferentDrawings) {
    // insert reports false in second when equal bytes are already in the set, so the icon named in
    // the failure is the later one of a matching pair. Only the bytes are compared, not how the
    // drawings look.
    std::set<std::vector<BYTE>> drawings;
    for (char c : std::string("123456789ABCDEFGHIJKLMNO")) {
        const auto* icon =
            findImage(library, ImageKind::Icon, (std::string("CATEGORY_ICON_") + c).c_str());
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(drawings.insert(icon->bytes).second) << c;
    }
}

TEST_F(Vnrscenu, ButtonImagesMoveWhenPressedAndFrameWhenFocused) {
    // Button 108 stands for the others. Its images come in equal pairs: 1108 and 2108, 3108 and
    // 4108, 5108 and 6108.
    const auto* released = findImage(library, ImageKind::Bitmap, 1108u);
    const auto* pressed = findImage(library, ImageKind::Bitmap, 3108u);
    const auto* focused = findImage(library, ImageKind::Bitmap, 5108u);
    ASSERT_TRUE(released && pressed && focused);
    EXPECT_EQ(findImage(library, ImageKind::Bitmap, 2108u)->bytes, released->bytes);
    EXPECT_EQ(findImage(library, ImageKind::Bitmap, 4108u)->bytes, pressed->bytes);
    EXPECT_EQ(findImage(library, ImageKind::Bitmap, 6108u)->bytes, focused->bytes);
    // The bytes are SVG text, so the effect can be looked for as a string: the pressed drawing is
    // shifted by one unit right and down, and the focused one has a dashed outline. Writing the
    // same shift in another form, such as "translate(1,1)", would fail the test.
    const std::string p(pressed->bytes.begin(), pressed->bytes.end());
    const std::string f(focused->bytes.begin(), focused->bytes.end());
    EXPECT_NE(p.find("translate(1 1)"), std::string::npos);
    EXPECT_NE(f.find("stroke-dasharray"), std::string::npos);
}

TEST(KavrelResources, MonthNamesAndProgressDialog) {
    HINSTANCE kavrel = libraryResources("KAVREL");
    ASSERT_NE(kavrel, nullptr);
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    // String ids start at 1 and the array at 0, hence id - 1: id 9 is months[8], September. Id 13
    // must give null, so the table ends with December.
    for (UINT id = 1; id <= 12; ++id)
        EXPECT_EQ(*findString(kavrel, id), months[id - 1]);
    EXPECT_EQ(findString(kavrel, 13), nullptr);
    char september[16];
    // The two nines are unrelated: the first is the string's id, the second the length returned,
    // the nine letters of September without the closing null.
    EXPECT_EQ(kavrelLoadString(9, september, sizeof september), 9);
    EXPECT_STREQ(september, "September");

    const DialogTemplate* d = findDialogTemplate(kavrel, "KAVREL_PROGRESS_DIALOG");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}), (std::vector<int>{37, 26, 250, 109}));
    EXPECT_EQ(d->className, "BorDlg");
    EXPECT_EQ(d->caption, "");
    const DWORD frame = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    // Requires every bit of the mask and lets others be set. A plain test for non-zero would pass
    // with just one of the styles present, and WS_CAPTION alone consists of two bits.
    EXPECT_EQ(d->style & frame, frame);
    expectBox(d->control(5), {33, 18, 184, 8}, "message");
    expectBox(d->control(6), {108, 36, 34, 8}, "percentage");
    expectBox(d->control(7), {35, 48, 179, 17}, "bar");
    expectBox(d->control(IDCANCEL), {107, 75, 36, 24}, "cancel");
    EXPECT_EQ(d->control(5)->style & SS_TYPEMASK, SS_CENTER);
    EXPECT_EQ(d->control(6)->style & SS_TYPEMASK, SS_CENTER);
    EXPECT_EQ(d->control(7)->className, "PctGraph");
    EXPECT_EQ(d->control(IDCANCEL)->className, "BorBtn");
    // The same handle every time; freeing it does nothing.
    FreeLibrary(kavrel);
    EXPECT_EQ(libraryResources("KAVREL"), kavrel);
}

TEST(DranvellResources, PrinterSetupDialog) {
    HINSTANCE dranvell = libraryResources("DRANVELL");
    ASSERT_NE(dranvell, nullptr);
    const DialogTemplate* d = findDialogTemplate(dranvell, "PRINT_SETUP");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Default Printer Select");
    // An empty class name means the template asks for no class of its own, unlike the BorDlg
    // templates of the other libraries.
    EXPECT_EQ(d->className, "") << "a standard dialog";
    // Id, class and text of each control. The ids are small numbers local to this dialog: 3 is its
    // Setup button and 4 its list.
    const struct {
        int id;
        const char* cls;
        const char* text;
    } controls[] = {{106, "STATIC", "Select Printer from the list below"},
                    {102, "STATIC", "&Printers:"},
                    {4, "LISTBOX", ""},
                    {1, "BUTTON", "&OK"},
                    {2, "BUTTON", "&Cancel"},
                    {3, "BUTTON", "&Setup..."}};
    for (const auto& c : controls) {
        const DialogControl* control = d->control(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->className, c.cls) << c.id;
        EXPECT_EQ(control->text, c.text) << c.id;
    }
    EXPECT_EQ(d->control(106)->style & SS_TYPEMASK, SS_CENTER);
    // Both flags must be set: LBS_SORT orders the entries, and LBS_NOTIFY makes the list tell its
    // dialog about selections and double clicks.
    EXPECT_EQ(d->control(4)->style & (LBS_SORT | LBS_NOTIFY), LBS_SORT | LBS_NOTIFY);
    // The default button, the one that answers Enter, is a button kind and so is compared under
    // the mask.
    EXPECT_EQ(d->control(1)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST(ProgramResources, SplashWindowIconsAndChequeButtons) {
    HINSTANCE program = libraryResources("VARNOLT");
    ASSERT_NE(program, nullptr);
    EXPECT_NE(findImage(program, ImageKind::Bitmap, "VARNOLT_INIT"), nullptr);
    // PIECHART is an icon here but a bitmap in VNRSCENU, where asking for an icon of that name
    // gives null. Both the library and the kind decide what a name finds.
    for (const char* name : {"A_VARNOLT_ICON", "VARNOLT_CALENDAR_ICON", "VARNOLT_GRAPH_ICON",
                             "PIECHART", "REPORT_ICON"})
        EXPECT_NE(findImage(program, ImageKind::Icon, name), nullptr) << name;
    // Button 103 is checked for three images only, 1103, 3103 and 5103, and button 114 for all
    // six.
    for (UINT number : {1103u, 3103u, 5103u, 1114u, 2114u, 3114u, 4114u, 5114u, 6114u})
        EXPECT_NE(findImage(program, ImageKind::Bitmap, number), nullptr) << number;
}

TEST(LibraryResources, NamesOfNoLinkedLibraryGiveNothing) {
    // An unknown, empty or null name must give null without failing otherwise. "../KAVREL" is
    // refused although KAVREL itself is found, so a name with a path in front is not cut down to
    // its last part.
    EXPECT_EQ(libraryResources("NOSUCHLIBRARY"), nullptr);
    EXPECT_EQ(libraryResources(""), nullptr);
    EXPECT_EQ(libraryResources(nullptr), nullptr);
    EXPECT_EQ(libraryResources("../KAVREL"), nullptr);
}

} // namespace
