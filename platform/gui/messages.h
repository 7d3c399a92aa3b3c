/*
 * Packs and unpacks the 16-bit halves of message parameters, and gives the numbers and structures
 * that a window procedure reads from them. A sender joins two WORDs with the MAKE functions, and
 * the receiver splits them again with LOWORD and HIWORD. A window or menu handle crosses in one
 * such half, so handleWord must be applied before packing and the matching FromWord function after
 * unpacking. The control message and notification numbers are reused between control classes, so
 * they mean something only together with the kind of control concerned.
 */
#pragma once

#include <cstdint>

#include "platform/core/resources.h"
#include "platform/core/types.h"
#include "platform/gui/gdi.h"

// Window handles, messages, styles and the structures that travel with messages, with the
// Windows names and values the program's code is written against.
//
// Window and menu handles are 16-bit values, as the program's own records keep them, so that
// messages pack them the way the program expects: WM_COMMAND carries the control's handle in
// the low word of lParam and the notification code in the high word; WM_HSCROLL and
// WM_VSCROLL carry the scroll code in wParam, the thumb position in the low word of lParam and
// the scroll bar's handle in the high word.
namespace winsys {

using HMENU = struct HMENU__*;
using HACCEL = struct HACCEL__*;
using HCURSOR = struct HCURSOR__*;
using HDROP = struct HDROP__*;
using LONG_PTR = std::intptr_t;
using ATOM = WORD;

constexpr WORD LOWORD(std::uintptr_t v) {
    // A negative argument is first converted modulo the pointer width, so LOWORD(-1) is 0xFFFF.
    // The result is unsigned: a signed coordinate has to be cast to a 16-bit signed type by the
    // caller.
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v) {
    // The mask drops whatever lies above bit 31, so a value sign-extended to 64 bits gives the
    // same half as its 32-bit form: 0xFFFFFFFF80000000 and 0x80000000 both give 0x8000.
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LONG MAKELONG(WORD low, WORD high) {
    // Both halves are widened to DWORD before the shift, because a WORD would promote to int and a
    // high half of 0x8000 or more would run into the sign bit. Such a result is negative as a
    // LONG; for instance MAKELONG(0x1234, 0x0005) is 0x00051234, while MAKELONG(0, 0x8000) is the
    // lowest LONG.
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    // A high half of 0x8000 or more is sign-extended where LPARAM is wider than LONG. Take the
    // halves out with LOWORD and HIWORD instead of comparing the whole value with an unsigned
    // constant.
    return MAKELONG(low, high);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    // The step through DWORD keeps the upper bits zero where WPARAM is wider than 32 bits:
    // MAKEWPARAM(0, 0x8000) is 0x80000000, without sign extension.
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}

// The 16-bit value of a handle and back.
inline WORD handleWord(HWND hwnd) {
    // The pointer must become an integer of its own width before it can be narrowed. Nothing is
    // lost as long as the handle is a 16-bit value; a larger pointer would be cut without notice.
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(hwnd));
}
inline HWND hwndFromWord(WORD value) {
    // Only the representation changes: the result is not checked to be an existing window. For a
    // scroll message the bar is hwndFromWord(HIWORD(lParam)).
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
}
inline WORD handleWord(HMENU menu) {
    // The overload is picked by the handle's type, so a bare nullptr is ambiguous and needs a cast
    // to HWND or HMENU.
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(menu));
}
inline HMENU hmenuFromWord(WORD value) {
    // The word itself does not tell a menu from a window, so the caller must know which it holds.
    // For WM_MENUSELECT the menu is in HIWORD(lParam).
    return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(value));
}

// A resource named by number ("n + 1000" images, the standard cursors).
inline const char* MAKEINTRESOURCE(WORD id) {
    // The number is stored in the pointer value itself, so the result must never be read as a
    // string. Code that accepts either form has to ask IS_INTRESOURCE first.
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(const char* name) {
    // Values up to 0xFFFF count as numbers, since real strings lie at higher addresses: 1001 >> 16
    // is 0, so MAKEINTRESOURCE(1001) passes. A null pointer passes too, as number 0.
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// The fields up to pt follow the order of the Windows structure. inputSerial comes last, so an
// initialiser list written for those six fields leaves it 0.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
    // The platform's record of the input event behind a keyboard message; 0 for others.
    std::uint32_t inputSerial = 0;
};

// ---- Messages ----
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// The low word of lParam tells the sources apart: it is 0 for a menu choice or an accelerator,
// whose high word is 0 or 1, and the control's handle for a notification.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
// TranslateAccelerator sends this as well, to bring the greying up to date, so a handler must not
// assume that the popup is on the screen.
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
// The closing message has lParam MAKELONG(0xFFFF, 0), which is 65535 and not -1; test the two
// words separately.
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDISETMENU = 0x0230;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
// The control messages below start here and overlap: 0x0401 is BM_SETCHECK, EM_SETSEL,
// LB_ADDSTRING and CB_LIMITTEXT. Sent to the wrong class of control, a message is taken for a
// different request.
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SETCURSOR hit codes (low word of lParam).
inline constexpr int HTERROR = -2;
// HTERROR is negative but arrives in an unsigned word, as 0xFFFE. Cast LOWORD(lParam) to a signed
// 16-bit type before comparing it.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;

// WM_SYSCOMMAND commands.
inline constexpr WPARAM SC_SIZE = 0xF000;
// Windows uses the low four bits of wParam itself, so compare after masking with 0xFFF0: 0xF012 &
// 0xFFF0 is SC_MOVE.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// WM_ENTERIDLE and message-filter sources.
inline constexpr WPARAM MSGF_DIALOGBOX = 0;
inline constexpr WPARAM MSGF_MENU = 2;

// ---- Window styles (the control and dialog styles templates carry are in resources.h) ----
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
// On Windows, a class without this style gets a second WM_LBUTTONDOWN in place of
// WM_LBUTTONDBLCLK.
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

// Dialog styles.

// Button styles, messages and notifications.
inline constexpr UINT BM_GETCHECK = WM_USER + 0;
inline constexpr UINT BM_SETCHECK = WM_USER + 1;
inline constexpr UINT BM_GETSTATE = WM_USER + 2;
inline constexpr UINT BM_SETSTATE = WM_USER + 3;
inline constexpr UINT BM_SETSTYLE = WM_USER + 4;
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;

// Edit styles, messages and notifications.
inline constexpr UINT EM_GETSEL = WM_USER + 0;
inline constexpr UINT EM_SETSEL = WM_USER + 1;
inline constexpr UINT EM_GETMODIFY = WM_USER + 8;
inline constexpr UINT EM_SETMODIFY = WM_USER + 9;
inline constexpr UINT EM_REPLACESEL = WM_USER + 18;
inline constexpr UINT EM_LIMITTEXT = WM_USER + 21;
inline constexpr UINT EM_CANUNDO = WM_USER + 22;
inline constexpr UINT EM_UNDO = WM_USER + 23;
inline constexpr UINT EM_SETREADONLY = WM_USER + 31;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// Static styles.

// The bevels of BWCC's "BorShade" (its style's low bits).

// List box styles, messages and notifications.
inline constexpr UINT LB_ADDSTRING = 0x0401;
inline constexpr UINT LB_INSERTSTRING = 0x0402;
inline constexpr UINT LB_DELETESTRING = 0x0403;
inline constexpr UINT LB_RESETCONTENT = 0x0405;
inline constexpr UINT LB_SETSEL = 0x0406;
inline constexpr UINT LB_SETCURSEL = 0x0407;
inline constexpr UINT LB_GETSEL = 0x0408;
inline constexpr UINT LB_GETCURSEL = 0x0409;
inline constexpr UINT LB_GETTEXT = 0x040A;
inline constexpr UINT LB_GETTEXTLEN = 0x040B;
inline constexpr UINT LB_GETCOUNT = 0x040C;
inline constexpr UINT LB_SELECTSTRING = 0x040D;
inline constexpr UINT LB_DIR = 0x040E;
inline constexpr UINT LB_GETTOPINDEX = 0x040F;
inline constexpr UINT LB_FINDSTRING = 0x0410;
inline constexpr UINT LB_GETSELCOUNT = 0x0411;
inline constexpr UINT LB_GETSELITEMS = 0x0412;
inline constexpr UINT LB_SETTOPINDEX = 0x0418;
inline constexpr UINT LB_GETITEMDATA = 0x041A;
inline constexpr UINT LB_SETITEMDATA = 0x041B;
inline constexpr UINT LB_SELITEMRANGE = 0x041C;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x0423;
inline constexpr LRESULT LB_OKAY = 0;
// Index 0 is a valid answer and equals LB_OKAY, so failure has to be tested against LB_ERR and not
// against zero.
inline constexpr LRESULT LB_ERR = -1;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// Combo box styles, messages and notifications.
inline constexpr UINT CB_GETEDITSEL = 0x0400;
inline constexpr UINT CB_LIMITTEXT = 0x0401;
inline constexpr UINT CB_SETEDITSEL = 0x0402;
inline constexpr UINT CB_ADDSTRING = 0x0403;
inline constexpr UINT CB_DELETESTRING = 0x0404;
inline constexpr UINT CB_DIR = 0x0405;
inline constexpr UINT CB_GETCOUNT = 0x0406;
inline constexpr UINT CB_GETCURSEL = 0x0407;
inline constexpr UINT CB_GETLBTEXT = 0x0408;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0409;
inline constexpr UINT CB_INSERTSTRING = 0x040A;
inline constexpr UINT CB_RESETCONTENT = 0x040B;
inline constexpr UINT CB_FINDSTRING = 0x040C;
inline constexpr UINT CB_SELECTSTRING = 0x040D;
inline constexpr UINT CB_SETCURSEL = 0x040E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x040F;
inline constexpr UINT CB_GETITEMDATA = 0x0410;
inline constexpr UINT CB_SETITEMDATA = 0x0411;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0417;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0418;
inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
// Notification codes overlap too: 4 is CBN_KILLFOCUS here but LBN_SETFOCUS for a list box.
// Identify the control before looking at the code.
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_DROPDOWN = 7;

// LB_DIR and CB_DIR attributes.
inline constexpr UINT DDL_READWRITE = 0x0000;
inline constexpr UINT DDL_DIRECTORY = 0x0010;
inline constexpr UINT DDL_EXCLUSIVE = 0x8000;

// Scroll bars.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr WPARAM SB_LINEUP = 0;
// The horizontal names share the values of the vertical ones, so one switch can serve both
// directions but cannot list both names as cases.
inline constexpr WPARAM SB_LINELEFT = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM SB_LINERIGHT = 1;
inline constexpr WPARAM SB_PAGEUP = 2;
inline constexpr WPARAM SB_PAGELEFT = 2;
inline constexpr WPARAM SB_PAGEDOWN = 3;
inline constexpr WPARAM SB_PAGERIGHT = 3;
inline constexpr WPARAM SB_THUMBPOSITION = 4;
inline constexpr WPARAM SB_THUMBTRACK = 5;
inline constexpr WPARAM SB_TOP = 6;
inline constexpr WPARAM SB_LEFT = 6;
inline constexpr WPARAM SB_BOTTOM = 7;
inline constexpr WPARAM SB_RIGHT = 7;
inline constexpr WPARAM SB_ENDSCROLL = 8;

// Owner drawing.
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
// These are bits that can occur together, such as 0x0011 for a selected line with the focus, so
// test them with & and not ==.
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;

// itemID must be checked for UINT(-1) before it is used as an index, since an empty box can still
// ask to be drawn.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0; // the line; UINT(-1) for an empty list or combo box
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    LONG_PTR itemData = 0;
};

// Travels with WM_MEASUREITEM; the receiver answers by writing itemWidth and itemHeight into it.
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    LONG_PTR itemData = 0;
};

// ---- Virtual keys ----
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
// Several key codes equal printable characters: 0x25 is also '%' and 0x2E, VK_DELETE, is '.'.
// Compare them with the wParam of key messages, not of WM_CHAR.
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// Function keys are consecutive, so Fn is VK_F1 + n - 1: F10 is 0x70 + 9 = 0x79.
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F5 = 0x74;
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F12 = 0x7B;
// Letters and digits are their upper-case ASCII codes ('A', '0').

// ---- Creation data ----
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// The height stands before the width and y before x, the reverse of MDICREATESTRUCT, so a
// positional initialiser cannot be carried from one to the other.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    DWORD style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
};

struct MDICREATESTRUCT {
    const char* szClass = nullptr;
    const char* szTitle = nullptr;
    HINSTANCE hOwner = nullptr;
    // CW_USEDEFAULT is the lowest int, a marker and not a coordinate; it has to be replaced before
    // any arithmetic, as negating it would overflow.
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
    DWORD style = 0;
    // The child's WM_CREATE finds this structure in CREATESTRUCT::lpCreateParams.
    LPARAM lParam = 0;
};

// The MDI client's creation parameter.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu = nullptr;
    // Windows numbers the MDI children upwards from this value, so the range that follows must
    // stay clear of the program's menu commands.
    UINT idFirstChild = 0;
};

} // namespace winsys
