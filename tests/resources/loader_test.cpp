/*
 * Checks that resource sets survive encoding and decoding, and that damaged or contradictory input
 * yields nothing at all. One sample set feeds the encoder, the decoder and the handle lookups.
 * Payload tests call decodeResourcePayload directly, past the 16-byte header, so that the records
 * are judged rather than the checksum. The later tests open libraries by name in the folder given
 * by an environment variable, and release with FreeLibrary what they managed to load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/resources.h"

// The loader takes bytes from files on disk: whatever they hold, it refuses them whole or
// reads them exactly, never past their end.
using namespace winsys;

namespace {

// Has at least one string, dialog, menu, accelerator table and image, so the round trip passes
// through each record type. Other tests rely on particular entries: control ids 1 and -1 in BOX,
// the cursor HAND, and the bitmap #1102, which is also looked up by number.
ResourceSet sampleSet() {
    ResourceSet set;
    set.strings = {{3, "Varnolt"}, {5, "Budget Files (*.BGT)\t*.BGT\t"}};
    DialogTemplate d;
    d.name = "BOX";
    d.style = WS_POPUP | WS_CAPTION;
    d.cx = 100;
    d.cy = 50;
    d.caption = "Box";
    d.className = "BorDlg";
    d.fontName = "Helv";
    d.fontSize = 8;
    d.controls = {{"BUTTON", "&OK", 1, 5, 30, 40, 14, WS_CHILD | BS_DEFPUSHBUTTON},
                  {"STATIC", "", -1, 5, 5, 40, 8, WS_CHILD}};
    set.dialogs.push_back(d);
    MenuItem popup{"&File", 0, MF_POPUP, {{"&New", 1, 0, {}}, {"", 0, MF_SEPARATOR, {}}}};
    set.menus.push_back({"MAIN", {popup}});
    set.accelerators.push_back({"KEYS", {{'S', FVIRTKEY | FCONTROL, 3}}});
    const std::string svg = "<svg width=\"4\" height=\"4\"></svg>";
    set.images.push_back(
        {ImageKind::Cursor, "HAND", ImageFormat::Svg, 4, 4, 1, 2, {svg.begin(), svg.end()}});
    set.images.push_back(
        {ImageKind::Bitmap, "#1102", ImageFormat::Svg, 4, 4, 0, 0, {svg.begin(), svg.end()}});
    return set;
}

TEST(ResourceBlob, RoundTripsEveryKindOfResource) {
    const auto blob = encodeResources(sampleSet());
    ASSERT_TRUE(blob);
    EXPECT_EQ(decodeResources(*blob), sampleSet());
    EXPECT_EQ(decodeResources(*encodeResources(ResourceSet{})), ResourceSet{});
}

TEST(ResourceBlob, ImagesCanBeCheckedWithoutKeepingTheirBytes) {
    const auto blob = *encodeResources(sampleSet());
    ResourceSet expected = sampleSet();
    for (ImageResource& image : expected.images)
        image.bytes.clear();
    EXPECT_EQ(decodeResources(blob, ImageBytes::checkedOnly), expected);
    // A picture that is not what it claims is refused either way: the format byte after the
    // name "#1102" says PNG for SVG text (the payload follows a 16-byte header).
    const std::string name = "#1102";
    // The untouched blob stays as the control: its payload must be accepted, which pins the
    // refusals below on the one altered byte. Both are decoded without their header, because the
    // checksum would otherwise refuse the change before the image is looked at.
    auto damaged = blob;
    const auto at = std::search(damaged.begin(), damaged.end(), name.begin(), name.end());
    ASSERT_NE(at, damaged.end());
    at[static_cast<long>(name.size())] = static_cast<BYTE>(ImageFormat::Png);
    const auto payload = std::span(damaged).subspan(16);
    EXPECT_TRUE(decodeResourcePayload(std::span(blob).subspan(16), ImageBytes::checkedOnly));
    EXPECT_FALSE(decodeResourcePayload(payload, ImageBytes::checkedOnly));
    EXPECT_FALSE(decodeResourcePayload(payload, ImageBytes::kept));
}

TEST(ResourceBlob, EveryTruncationIsRefused) {
    const auto blob = *encodeResources(sampleSet());
    // n stops one short of the full size, so the cuts run from an empty span, through the header
    // (n below 16), to a payload lacking its last byte.
    for (std::size_t n = 0; n < blob.size(); ++n)
        for (ImageBytes images : {ImageBytes::kept, ImageBytes::checkedOnly})
            EXPECT_FALSE(decodeResources(std::span(blob).first(n), images)) << n;
}

TEST(ResourceBlob, EveryChangedByteIsRefused) {
    const auto blob = *encodeResources(sampleSet());
    for (std::size_t i = 0; i < blob.size(); ++i)
        for (BYTE flip : {0x01, 0x80}) {
            // A fresh copy for each try keeps the damage to one flipped bit, the lowest or the
            // highest of byte i, header included.
            auto damaged = blob;
            damaged[i] ^= flip;
            EXPECT_FALSE(decodeResources(damaged)) << "byte " << i;
        }
    auto longer = blob;
    longer.push_back(0);
    EXPECT_FALSE(decodeResources(longer));
}

std::vector<BYTE> bytes(std::initializer_list<int> values) {
    std::vector<BYTE> out;
    for (int v : values)
        out.push_back(static_cast<BYTE>(v));
    return out;
}

// Payloads that pass the checksum (as a deliberate forgery would) but lie about themselves.
TEST(ResourceBlob, InconsistentPayloadsAreRefused) {
    // Two-byte numbers have their low byte first. A string record is 1, number, length, text: in
    // the second case 3, 0 is number 3, and 5, 0 promises five bytes where two follow. An image
    // record is 5, kind, name length, name, format, width, height, hot spot x and y, a four-byte
    // length and the bytes. The cursor case has its hot spot at x 4 in a picture 4 wide, where 3
    // is the last column.
    const struct {
        const char* what;
        std::vector<BYTE> payload;
    } cases[] = {
        {"unknown record", bytes({9})},
        {"string cut short", bytes({1, 3, 0, 5, 0, 'a', 'b'})},
        {"string holding a NUL", bytes({1, 3, 0, 2, 0, 'a', 0})},
        {"string number twice", bytes({1, 3, 0, 1, 0, 'a', 1, 3, 0, 1, 0, 'b'})},
        {"menu claiming 65535 items", bytes({3, 1, 0, 'M', 0xFF, 0xFF, 0, 0, 1, 0, 0, 0})},
        {"accelerators claiming more than they hold", bytes({4, 1, 0, 'A', 9, 0, 'S', 0, 9, 3, 0})},
        {"dialog claiming 1000 controls",
         bytes({2,  1, 0, 'D', 0, 0, 0, 0x80, 0, 0, 0, 0, 10,   0,
                10, 0, 0, 0,   0, 0, 0, 0,    0, 0, 0, 0, 0xE8, 0x03})},
        {"image of an unknown kind",
         bytes({5, 7, 1, 0, 'I', 1, 4, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, '<', 's', 'v', 'g'})},
        {"image with no size",
         bytes({5, 2, 1, 0, 'I', 1, 0, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, '<', 's', 'v', 'g'})},
        {"image that is no SVG",
         bytes({5, 2, 1, 0, 'I', 1, 4, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 'G', 'I', 'F', '8'})},
        {"image longer than the payload",
         bytes({5, 2, 1, 0, 'I', 1, 4, 0, 4, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, '<', 's'})},
        {"cursor hot spot outside it",
         bytes({5, 3, 1, 0, 'C', 1, 4, 0, 4, 0, 4, 0, 0, 0, 4, 0, 0, 0, '<', 's', 'v', 'g'})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decodeResourcePayload(c.payload)) << c.what;

    // Each case differs from a sound record by its fault alone.
    const auto image = decodeResourcePayload(
        bytes({5, 2, 1, 0, 'I', 1, 4, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, '<', 's', 'v', 'g'}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->images.at(0).name, "I");
    // Two records in a row, string 3 and a table with one key, show that a payload may mix record
    // types with nothing between them. The flags byte 9 is FVIRTKEY | FCONTROL, 1 + 8.
    EXPECT_TRUE(decodeResourcePayload(
        bytes({1, 3, 0, 2, 0, 'a', 'b', 4, 1, 0, 'A', 1, 0, 'S', 0, 9, 3, 0})));

    // Popups nested deeper than any menu goes.
    std::vector<BYTE> nested = bytes({3, 1, 0, 'M'});
    for (int depth = 0; depth < 20; ++depth)
        nested.insert(nested.end(), {1, 0, 1, 0, 'P', 0, 0, 0x10, 0});
    nested.insert(nested.end(), {0, 0});
    EXPECT_FALSE(decodeResourcePayload(nested));
}

TEST(ResourceBlob, NamesUsedTwiceAreRefusedWhicheverWayTheyAreWritten) {
    ResourceSet set = sampleSet();
    set.menus.push_back(set.menus[0]);
    // Lookup ignores case, so MAIN and main would answer to the same name and one of the two menus
    // could not be reached.
    set.menus.back().name = "main";
    EXPECT_FALSE(encodeResources(set));

    // The same name in two kinds is two resources.
    set = sampleSet();
    set.images.push_back(set.images[0]);
    set.images.back().kind = ImageKind::Icon;
    EXPECT_TRUE(encodeResources(set));
}

TEST(ResourceBlob, SetsNoLibraryCouldCarryAreNotEncoded) {
    ResourceSet longText;
    // A text's length is stored in two bytes, so 65535 is the most it can say; 70000 would wrap
    // round to 4464.
    longText.strings[1] = std::string(70000, 'x');
    EXPECT_FALSE(encodeResources(longText));

    ResourceSet nul;
    nul.strings[1] = std::string("a\0b", 3);
    EXPECT_FALSE(encodeResources(nul));

    ResourceSet badImage = sampleSet();
    badImage.images[0].format = ImageFormat::Png;
    EXPECT_FALSE(encodeResources(badImage));

    ResourceSet farControl = sampleSet();
    farControl.dialogs[0].controls[0].x = 40000;
    EXPECT_FALSE(encodeResources(farControl));
}

TEST(ResourceHandle, LooksUpEveryKindByNameWithoutRegardToCase) {
    HINSTANCE library = openResources(sampleSet());
    ASSERT_NE(library, nullptr);
    EXPECT_NE(findDialogTemplate(library, "box"), nullptr);
    EXPECT_NE(findMenu(library, "Main"), nullptr);
    EXPECT_NE(findAccelerators(library, "keys"), nullptr);
    EXPECT_NE(findImage(library, ImageKind::Cursor, "hand"), nullptr);
    // Number 1102 finds the image stored under the name #1102. The kind is part of the key as
    // well: HAND exists as a cursor, so asking for a bitmap of that name gives null.
    EXPECT_NE(findImage(library, ImageKind::Bitmap, 1102u), nullptr);
    EXPECT_EQ(findImage(library, ImageKind::Bitmap, "HAND"), nullptr);
    EXPECT_EQ(findDialogTemplate(library, nullptr), nullptr);
    EXPECT_EQ(findDialogTemplate(library, "BOX")->control(-1)->className, "STATIC");
    EXPECT_EQ(findDialogTemplate(library, "BOX")->control(7), nullptr);
    FreeLibrary(library);

    EXPECT_EQ(findMenu(nullptr, "MAIN"), nullptr);
    EXPECT_EQ(libraryContents(nullptr), nullptr);
    FreeLibrary(nullptr);
}

TEST(ResourceHandle, FreeingAHandleTwiceOrOneNeverHandedOutIsRefused) {
    HINSTANCE library = openResources(sampleSet());
    ASSERT_NE(library, nullptr);
    // Stays open across the double free, so that the menu lookup near the end shows whether the
    // second call hit a handle still in use.
    HINSTANCE other = openResources(sampleSet());
    FreeLibrary(library);
    FreeLibrary(library);
    // The libraries of the program itself live for the whole run.
    HINSTANCE program = libraryResources("KAVREL");
    ASSERT_NE(program, nullptr);
    FreeLibrary(program);
    EXPECT_EQ(libraryResources("KAVREL"), program);
    EXPECT_NE(findDialogTemplate(program, "KAVREL_PROGRESS_DIALOG"), nullptr);
    EXPECT_NE(findMenu(other, "MAIN"), nullptr);
    FreeLibrary(other);
}

// Points $VARNOLT_RESOURCE_DIR at a folder for one test.
class ResourceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because the pointer from getenv may not survive the next setenv,
        // which use() calls.
        if (const char* old = std::getenv("VARNOLT_RESOURCE_DIR"))
            saved_ = old;
    }
    void TearDown() override { ::setenv("VARNOLT_RESOURCE_DIR", saved_.c_str(), 1); }
    void use(const char* folder) { ::setenv("VARNOLT_RESOURCE_DIR", folder, 1); }

    std::string saved_;
};

TEST_F(ResourceFolder, DamagedLibrariesAreRefused) {
    use(DAMAGED_LIBRARY_DIR);
    EXPECT_EQ(LoadLibrary("VNRSCBAD"), nullptr) << "checksum does not match";
    EXPECT_EQ(LoadLibrary("VNRSCLIE"), nullptr) << "size claims more than the library holds";
    EXPECT_EQ(LoadLibrary("VNRSCNONE"), nullptr) << "no resources in it";
    EXPECT_EQ(LoadLibrary("VNRSCXYZ"), nullptr) << "no such library";
    for (const char* name : {"VNRSCBAD", "VNRSCLIE", "VNRSCNONE", "VNRSCXYZ"})
        EXPECT_FALSE(LoadLibraryStrings(name)) << name;
}

TEST_F(ResourceFolder, TheStringTableAloneIsTheLibrarysOwn) {
    HINSTANCE library = LoadLibrary("VNRSCENU");
    ASSERT_NE(library, nullptr);
    const auto strings = LoadLibraryStrings("vnrscenu.dll");
    ASSERT_TRUE(strings);
    EXPECT_EQ(*strings, libraryContents(library)->strings);
    FreeLibrary(library);
    EXPECT_FALSE(LoadLibraryStrings("../resources/VNRSCENU"));
}

TEST_F(ResourceFolder, NamesAreTakenAsTheProgramBuildsThem) {
    // "VNRSC" + the language from WIN.INI + ".DLL", in any case.
    HINSTANCE library = LoadLibrary("vnrscenu.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(findString(library, 3), nullptr);
    FreeLibrary(library);
    // A language that is no plain name looks nowhere else.
    const char* const names[] = {
        "", ".DLL", "../resources/VNRSCENU", "VNRSC/EN", "VNRSC EN", "VNRSCENU.so", nullptr};
    // These fail for different reasons: no name before the extension, a slash, a blank, a foreign
    // extension, or no name at all. Null is replaced in the message because a null char pointer
    // must not be streamed.
    for (const char* name : names)
        EXPECT_EQ(LoadLibrary(name), nullptr) << (name ? name : "null");
}

TEST_F(ResourceFolder, EachHandleIsFreedOnItsOwn) {
    HINSTANCE first = LoadLibrary("VNRSCENU");
    HINSTANCE second = LoadLibrary("VNRSCENU");
    ASSERT_TRUE(first && second);
    // Whether the two loads gave one counted handle or two separate ones, this release must leave
    // the second usable.
    FreeLibrary(first);
    EXPECT_NE(findMenu(second, "VARNOLT_MENU"), nullptr);
    FreeLibrary(second);
}

} // namespace
