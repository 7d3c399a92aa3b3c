#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/types.h"

// Resource libraries: the interface texts, menus, dialog templates, accelerators and images
// of one language, compiled at build time into a shared library ("VNRSCENU") that is found at
// run time by name. This core part reads them without Qt; the Qt part builds windows from them.
//
// Search order for a library named NAME: $VARNOLT_RESOURCE_DIR, the folder of the running
// executable, the installed library folder, then the build folder's resources. The file is
// "libNAME.so"; it exports the compiled resources as `varnolt_resources_NAME` (bytes) and
// `varnolt_resources_NAME_size`. The binaries that carry a few resources of their own (KAVREL,
// DRANVELL and the program, VARNOLT) export theirs the same way and are reached through
// `libraryResources`.
//
// Every look-up returns data owned by the library handle: it stays valid until FreeLibrary.
namespace winsys {

// Window styles, with their Windows values, as dialog templates carry them.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_LOCALEDIT = 0x20;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_NOIDLEMSG = 0x100;

inline constexpr DWORD BS_PUSHBUTTON = 0x00;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_3STATE = 0x05;
inline constexpr DWORD BS_AUTO3STATE = 0x06;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_USERBUTTON = 0x08;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
inline constexpr DWORD BS_OWNERDRAW = 0x0B;
inline constexpr DWORD BS_TYPEMASK = 0x0F;
inline constexpr DWORD BS_LEFTTEXT = 0x20;

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_OEMCONVERT = 0x0400;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;

inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_BLACKRECT = 0x04;
inline constexpr DWORD SS_GRAYRECT = 0x05;
inline constexpr DWORD SS_WHITERECT = 0x06;
inline constexpr DWORD SS_BLACKFRAME = 0x07;
inline constexpr DWORD SS_GRAYFRAME = 0x08;
inline constexpr DWORD SS_WHITEFRAME = 0x09;
inline constexpr DWORD SS_SIMPLE = 0x0B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;

inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_USETABSTOPS = 0x0080;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_MULTICOLUMN = 0x0200;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
inline constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_TYPEMASK = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_OEMCONVERT = 0x0080;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;

inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;

// Styles of the bevelled "BorShade" control: a sunk group box, horizontal and vertical
// dips and bumps, a raised group box.
inline constexpr DWORD BSS_GROUP = 1;
inline constexpr DWORD BSS_HDIP = 2;
inline constexpr DWORD BSS_VDIP = 3;
inline constexpr DWORD BSS_HBUMP = 4;
inline constexpr DWORD BSS_VBUMP = 5;
inline constexpr DWORD BSS_RGROUP = 6;

// Menu item flags, with their Windows values.
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_HELP = 0x4000;

// Accelerator flags, with their Windows values. Keys are always virtual-key codes: letters
// and digits are their upper-case characters, F1 is 0x70.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct DialogControl {
    // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR" in capitals, other
    // classes ("BorBtn", "BorShade", "PctGraph") as the template names them.
    std::string className;
    // For an SS_ICON static: the name of the icon.
    std::string text;
    int id = 0; // -1 for controls that are never addressed
    int x = 0;  // position and size in dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0; // always holds WS_CHILD

    bool operator==(const DialogControl&) const = default;
};

// Controls are listed in the order a dialog creates them: tab order, the first one on top.
// Decorations (a "BorShade" frame) therefore follow the controls they frame, and where a
// decoration shares its id with a control (the toolbar's frame has id 15, as has its last
// button), the control is the one found by id.
struct DialogTemplate {
    std::string name;
    DWORD style = 0;
    int x = 0; // position and size in dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string caption;
    std::string className; // empty for the standard dialog class
    std::string menu;      // name of the menu shown in the dialog, or empty
    std::string fontName;  // empty for the system font
    int fontSize = 0;      // points
    std::vector<DialogControl> controls;

    // The first control with this id, or null.
    const DialogControl* control(int id) const;

    bool operator==(const DialogTemplate&) const = default;
};

struct MenuItem {
    std::string text;            // "&" marks the mnemonic, "\t" starts the accelerator text
    UINT id = 0;                 // command id; 0 for popups and separators
    UINT flags = 0;              // MF_*
    std::vector<MenuItem> items; // the popup's items when flags hold MF_POPUP

    bool isPopup() const { return (flags & MF_POPUP) != 0; }
    bool isSeparator() const { return (flags & MF_SEPARATOR) != 0; }

    bool operator==(const MenuItem&) const = default;
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItem> items; // the bar's items, usually popups

    bool operator==(const MenuTemplate&) const = default;
};

struct Accelerator {
    WORD key = 0;   // virtual-key code
    BYTE flags = 0; // FVIRTKEY with FSHIFT, FCONTROL, FALT
    WORD command = 0;

    bool operator==(const Accelerator&) const = default;
};

struct AcceleratorTable {
    std::string name;
    std::vector<Accelerator> entries;

    bool operator==(const AcceleratorTable&) const = default;
};

enum class ImageKind : BYTE { Bitmap = 1, Icon = 2, Cursor = 3 };
// No image of a library is wider or taller than this.
inline constexpr int kMaxImageSide = 1024;
enum class ImageFormat : BYTE { Svg = 1, Png = 2 };

struct ImageResource {
    ImageKind kind = ImageKind::Bitmap;
    // Images addressed by number (BWCC's button images) are named "#" and the number.
    std::string name;
    ImageFormat format = ImageFormat::Svg;
    int width = 0; // natural size in pixels at 96 dots per inch
    int height = 0;
    int hotspotX = 0; // cursors only
    int hotspotY = 0;
    std::vector<BYTE> bytes; // the SVG text or the PNG file

    bool operator==(const ImageResource&) const = default;
};

// Everything one compiled resource script holds. Names are unique per kind, compared without
// regard to case.
struct ResourceSet {
    std::map<UINT, std::string> strings;
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<AcceleratorTable> accelerators;
    std::vector<ImageResource> images;

    bool operator==(const ResourceSet&) const = default;
};

// The compiled form: a header with a checksum, then the resources. Encoding fails (nullopt)
// for a set that a library could not carry: a text over 65535 bytes or holding a NUL, a name
// used twice, a position outside 16 bits, an image that is not what it claims.
std::optional<std::vector<BYTE>> encodeResources(const ResourceSet& set);
// Whether decoding copies each image's bytes into the set, or only checks them (for readers
// that want the texts: the pictures are most of a library).
enum class ImageBytes { kept, checkedOnly };

// Decodes bytes of any origin; a damaged, truncated or inconsistent blob gives nullopt and is
// never read past its end.
std::optional<ResourceSet> decodeResources(std::span<const BYTE> blob,
                                           ImageBytes imageBytes = ImageBytes::kept);
// The same for the resources that follow the header, taken without their checksum.
std::optional<ResourceSet> decodeResourcePayload(std::span<const BYTE> payload,
                                                 ImageBytes imageBytes = ImageBytes::kept);

// Loads the resource library NAME (without suffix, e.g. "VNRSCENU"; a ".DLL" suffix is
// ignored); null when it is missing or damaged.
HINSTANCE LoadLibrary(const char* name);
// The string table of the resource library NAME, found and checked as LoadLibrary finds and
// checks it, for programs that show messages but no windows; nullopt when the library is
// missing or damaged.
std::optional<std::map<UINT, std::string>> LoadLibraryStrings(const char* name);
// The folders libraries and help files are looked for in, in the search order above.
std::vector<std::string> resourceFolders();
void FreeLibrary(HINSTANCE library);

// The resources compiled into a library linked into this program ("KAVREL", "DRANVELL",
// "VARNOLT"); null when none is present. The handle lasts for the whole run; FreeLibrary
// ignores it.
HINSTANCE libraryResources(const char* name);

// A handle over resources made elsewhere (tests, tools); FreeLibrary releases it. Null when
// a name is used twice.
HINSTANCE openResources(ResourceSet set);

// Copies string `id` of the library's string table into `out`, cut to size - 1 characters;
// returns the number of characters copied, 0 when there is no such string.
int LoadString(HINSTANCE library, UINT id, char* out, int size);

// The look-ups by name; null when the library lacks the resource.
const std::string* findString(HINSTANCE library, UINT id);
const DialogTemplate* findDialogTemplate(HINSTANCE library, const char* name);
const MenuTemplate* findMenu(HINSTANCE library, const char* name);
const AcceleratorTable* findAccelerators(HINSTANCE library, const char* name);
const ImageResource* findImage(HINSTANCE library, ImageKind kind, const char* name);
const ImageResource* findImage(HINSTANCE library, ImageKind kind, UINT number);
// Everything the library holds, for tools and tests that walk it.
const ResourceSet* libraryContents(HINSTANCE library);

} // namespace winsys
