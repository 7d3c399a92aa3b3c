/*
 * Feeds resource scripts as text to a ScriptReader and checks the resource set it builds or the
 * error it reports. Image files come from a map in memory through a callback, so a missing file is
 * played by a path that is not in the map. A reader gathers the results of successive read calls;
 * one test depends on that, while the others take a new reader to keep scripts apart. Errors are
 * compared word for word, so rewording a message means changing the table of bad scripts too.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "resources/compiler/script.h"

using namespace winsys;
using namespace std::literals;

namespace {

const std::string kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="22"><rect/></svg>)";

// Scripts read their images from this little in-memory folder.
const std::map<std::string, std::string> kFiles = {
    {"img/tool.svg", kSvg},
    {"img/nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)"},
    {"img/button.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">)"
                       R"(<path d="M0 0"/></svg>)"},
    {"img/not.svg", "<html></html>"},
    {"img/tiny.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x0c", 24)},
};

// Paths must match a key of the map exactly. Any other path yields nullopt, which the reader
// reports as an image file it cannot read.
vrc::ScriptReader reader() {
    return vrc::ScriptReader([](const std::string& path) -> std::optional<std::string> {
        auto it = kFiles.find(path);
        if (it == kFiles.end())
            return std::nullopt;
        return it->second;
    });
}

TEST(ResourceScript, ReadsEveryKindOfResource) {
    auto r = reader();
    // If reading fails, the reader's own message is printed, with the script line where it
    // stopped.
    ASSERT_TRUE(r.read("test.vrc", R"(# a comment
STRINGTABLE
{
    3 "Varnolt"
    5 "Budget Files (*.BGT)\t*.BGT\t"   // escapes become their characters
    6 "quote \" back \\ hex \x41"
}
GROUP "SHARED" { ITEM "&Open..." 2 SEPARATOR }
MENU "MAIN"
{
    POPUP "&File"
    {
        ITEM "&New" 1 GRAYED
        USE "SHARED"
        ITEM "&Help\tF1" 27 CHECKED
    }
}
ACCELERATORS "KEYS" { "Ctrl+S" 3 "F5" 33 "Shift+Alt+Del" 40 }
DIALOG "BOX" 10 20 100 50
    STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
    CAPTION "Box"
    CLASS "BorDlg"
    FONT 8 "Helv"
{
    LTEXT "&Name:" -1 5 5 40 8
    EDITTEXT "" 10 50 5 40 12 ES_AUTOHSCROLL | NOT WS_BORDER
    CONTROL "OK" 1 "button" 5 30 40 14 0x1 | WS_TABSTOP
    CONTROL "" 7 "PctGraph" 5 45 90 4
}
BITMAP "TOOL" "img/tool.svg"
BITMAP 1200 "img/tiny.png"
ICON "BIG" "img/nosize.svg"
CURSOR "POINT" "img/tool.svg" SIZE 32 32 HOTSPOT 4 30
BUTTON 102 "img/button.svg"
)")) << r.error().text();
    const ResourceSet& set = r.resources();

    EXPECT_EQ(set.strings.at(5), "Budget Files (*.BGT)\t*.BGT\t");
    EXPECT_EQ(set.strings.at(6), "quote \" back \\ hex A");

    ASSERT_EQ(set.menus.size(), 1u);
    const MenuItem& file = set.menus[0].items.at(0);
    EXPECT_EQ(file.flags, MF_POPUP);
    // Two items of its own plus the two from SHARED, which USE puts in at its place between &New
    // and &Help. The group by itself makes no menu, so the set still holds one.
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].flags, MF_GRAYED);
    EXPECT_EQ(file.items[1].text, "&Open...");
    EXPECT_EQ(file.items[1].id, 2u);
    EXPECT_TRUE(file.items[2].isSeparator());
    EXPECT_EQ(file.items[3].text, "&Help\tF1");
    EXPECT_EQ(file.items[3].flags, MF_CHECKED);

    // Keys are stored as virtual keys: 0x74 is F5 and 0x2E is Delete. The words before the last
    // plus sign become flags, so Shift+Alt+Del gives FSHIFT | FALT.
    const std::vector<Accelerator> keys = {
        {'S', FVIRTKEY | FCONTROL, 3}, {0x74, FVIRTKEY, 33}, {0x2E, FVIRTKEY | FSHIFT | FALT, 40}};
    EXPECT_EQ(set.accelerators.at(0).entries, keys);

    const DialogTemplate& box = set.dialogs.at(0);
    // DS_SETFONT does not appear in the script's STYLE line; it is expected because the dialog
    // names a FONT.
    EXPECT_EQ(box.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.cx, box.cy}),
              (std::vector<int>{10, 20, 100, 50}));
    EXPECT_EQ(box.caption, "Box");
    ASSERT_EQ(box.controls.size(), 4u);
    EXPECT_EQ(box.controls[0].className, "STATIC");
    EXPECT_EQ(box.controls[0].style, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT);
    EXPECT_EQ(box.controls[1].className, "EDIT");
    // ES_AUTOHSCROLL is added to the defaults of EDITTEXT, while NOT WS_BORDER takes a bit away,
    // so no border is left here.
    EXPECT_EQ(box.controls[1].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
    EXPECT_EQ(box.controls[2].className, "BUTTON") << "standard classes are kept in capitals";
    // The 0x1 in the script is BS_DEFPUSHBUTTON written as a number. WS_CHILD and WS_VISIBLE are
    // supplied for a plain CONTROL, but WS_TABSTOP has to be asked for.
    EXPECT_EQ(box.controls[2].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    EXPECT_EQ(box.controls[3].className, "PctGraph");
    EXPECT_EQ(box.controls[3].style, WS_CHILD | WS_VISIBLE);

    ASSERT_EQ(set.images.size(), 4u + 6u);
    EXPECT_EQ(set.images[0].width, 26);
    EXPECT_EQ(set.images[0].height, 22);
    EXPECT_EQ(set.images[1].name, "#1200");
    EXPECT_EQ(set.images[1].format, ImageFormat::Png);
    // Comes from the PNG header: the 24 bytes of the test file end with the width 0x10 and the
    // height 0x0c, high byte first.
    EXPECT_EQ(set.images[1].width, 16);
    EXPECT_EQ(set.images[1].height, 12);
    EXPECT_EQ(set.images[2].width, 32) << "an icon without a size is 32 pixels";
    // SIZE 32 32 replaces the drawing's own 26 by 22; without it the hot spot's y of 30 would lie
    // outside the cursor.
    EXPECT_EQ(set.images[3].hotspotX, 4);
    EXPECT_EQ(set.images[3].hotspotY, 30);
    // Button 102 yields six bitmaps, #1102, #2102 and so on up to #6102. The limit of 999 on
    // button ids keeps these apart: 1001 would start at #2001, which belongs to button 1.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(set.images[4 + static_cast<std::size_t>(i)].name,
                  "#" + std::to_string(1102 + 1000 * i));
    // One entry for each of the five statements that name a file: img/tool.svg counts twice, and
    // the six button bitmaps share one.
    EXPECT_EQ(r.imageFiles().size(), 5u);

    // What the compiler makes, the loader reads back unchanged.
    const auto blob = encodeResources(set);
    ASSERT_TRUE(blob);
    EXPECT_EQ(decodeResources(*blob), set);
}

TEST(ResourceScript, SeveralScriptsMakeOneSetAndShareGroups) {
    auto r = reader();
    ASSERT_TRUE(r.read("a.vrc", "GROUP \"G\" { ITEM \"x\" 1 }\nSTRINGTABLE { 1 \"one\" }"));
    // Works only because the reader still knows group G from the first script. String 2 is
    // remembered in the same way, so the third script is refused, and the error names the later
    // definition.
    ASSERT_TRUE(r.read("b.vrc", "MENU \"M\" { USE \"G\" }\nSTRINGTABLE { 2 \"two\" }"));
    EXPECT_EQ(r.resources().strings.size(), 2u);
    EXPECT_EQ(r.resources().menus.at(0).items.at(0).text, "x");
    EXPECT_FALSE(r.read("c.vrc", "STRINGTABLE { 2 \"again\" }"));
    EXPECT_EQ(r.error().text(), "c.vrc:1: string 2 is defined twice");
}

struct BadScript {
    // A view rather than a C string, so that the script with a NUL inside its text, written with
    // the sv suffix, keeps what follows the NUL.
    std::string_view script;
    int line;
    const char* message;
};

// A script error names its file and line and says what is wrong, in the build log's form.
const BadScript kBadScripts[] = {
    {"STRINGTABLE\n{\n    1 \"open\n}", 3, "text not closed by '\"' on its line"},
    {"STRINGTABLE {\n 1 \"a\"\n 1 \"b\" }", 3, "string 1 is defined twice"},
    {"STRINGTABLE { 70000 \"a\" }", 1, "a string number 70000 is outside 0 to 65535"},
    {"STRINGTABLE { 1 2 }", 1, "expected the text of string 1, found number 2"},
    {"\n\nTABLE { }", 3, "unknown resource keyword 'TABLE'"},
    {"STRINGTABLE { 1 \"a\\q\" }", 1, "unknown escape '\\q'"},
    {"STRINGTABLE { 1 \"a\\x00\" }", 1, "a text cannot hold a NUL character"},
    {"STRINGTABLE { 12ab \"a\" }", 1, "invalid number '12ab'"},
    {"STRINGTABLE { 1 \"a\0b\" }"sv, 1, "a text cannot hold a NUL character"},
    {"STRINGTABLE { 1 \"a\" } @", 1, "unexpected character '@'"},
    {"MENU \"M\"\n{\n    ITEM \"a\" 1\n", 4,
     "expected ITEM, POPUP, SEPARATOR, USE or '}', found end of file"},
    {"MENU \"M\" { ITEM \"a\" 0 }", 1, "a command number 0 is outside 1 to 65535"},
    {"MENU \"M\" { USE \"NONE\" }", 1, "no group \"NONE\" is defined before"},
    {"MENU \"M\" { }\nMENU \"m\" { }", 2, "menu \"m\" is defined twice"},
    {"MENU \"\" { }", 1, "the menu's name is empty"},
    {"ACCELERATORS \"A\" { \"Ctrl+F13\" 1 }", 1, "unknown key \"Ctrl+F13\""},
    {"ACCELERATORS \"A\" { \"Meta+S\" 1 }", 1, "unknown modifier 'META' in key \"Meta+S\""},
    {"ACCELERATORS \"A\" { \"F5\" 1\n \"f5\" 2 }", 2, "key \"f5\" is given twice"},
    {"DIALOG \"D\" 0 0 10 10 {\n LTEXT \"a\" 1 0 0 5 5 WS_NOTHING }", 2,
     "unknown style 'WS_NOTHING'"},
    {"DIALOG \"D\" 0 0 10 10 {\n SLIDER \"a\" 1 0 0 5 5 }", 2, "unknown control kind 'SLIDER'"},
    {"DIALOG \"D\" 0 0 10 10 {\n LTEXT \"a\" 1 0 0 -5 5 }", 2,
     "a control's size cannot be negative"},
    {"DIALOG \"D\" 0 0 40000 10 { }", 1, "width 40000 is outside -32768 to 32767"},
    {"DIALOG \"D\" 0 0 10 10 FONT 8 { }", 1, "expected the font's name, found '{'"},
    {"DIALOG \"D\" 0 0 10 10 { CONTROL \"a\" 1 \"my class\" 0 0 5 5 }", 1,
     "a class name has no blanks"},
    {"BITMAP \"B\" \"img/missing.svg\"", 1, "cannot read image file \"img/missing.svg\""},
    {"BITMAP \"B\" \"img/tool.gif\"", 1, "an image file ends in .svg or .png: \"img/tool.gif\""},
    {"BITMAP \"B\" \"img/not.svg\"", 1, "\"img/not.svg\" holds no <svg> element"},
    {"BITMAP \"B\" \"img/nosize.svg\"", 1, "a bitmap needs a SIZE when its file gives none"},
    {"BITMAP \"B\" \"img/tool.svg\"\nBITMAP \"b\" \"img/tool.svg\"", 2,
     "image \"b\" is defined twice"},
    {"BITMAP 0 \"img/tool.svg\"", 1, "an image number is 1 to 65535"},
    {"ICON \"I\" \"img/tool.svg\" HOTSPOT 1 1", 1, "only a cursor has a hot spot"},
    {"CURSOR \"C\" \"img/tool.svg\" HOTSPOT 26 1", 1, "the hot spot lies outside the cursor"},
    {"BUTTON 1000 \"img/button.svg\"", 1, "a button id 1000 is outside 1 to 999"},
    {"BUTTON 5 \"img/tiny.png\"", 1, "button images are drawn in SVG"},
    {"BUTTON 5 \"img/button.svg\"\nBITMAP 3005 \"img/tool.svg\"", 2,
     "image \"#3005\" is defined twice"},
};

TEST(ResourceScript, RefusesMalformedScriptsWithTheLineAndTheFault) {
    for (const BadScript& bad : kBadScripts) {
        // With a shared reader, scripts that reuse string 1 or menu M would fail as duplicates
        // instead of for their own fault.
        auto r = reader();
        EXPECT_FALSE(r.read("bad.vrc", std::string(bad.script))) << bad.script;
        EXPECT_EQ(r.error().text(),
                  "bad.vrc:" + std::to_string(bad.line) + ": " + std::string(bad.message))
            << bad.script;
    }
}

} // namespace
