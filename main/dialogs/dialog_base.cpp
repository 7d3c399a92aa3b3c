/*
 * Supplies the behaviour the dialogs have in common: cursor choice, help, small control helpers
 * and the drawing of list lines that carry markers in their text. handleCommonMessage() is the
 * entry point and sends messages on to the measuring, drawing and help functions. For a drawn
 * line, the item's text is fetched, splitRecordLine() strips its markers, and markerIcon() turns
 * an icon marker into a handle. Icons are loaded on first use and kept, account icons in a
 * program-wide cache and category icons in the budget.
 */
#include "main/dialogs/dialog_base.h"

#include <array>
#include <cstring>
#include <vector>

#include "main/document/program_state.h"
#include "main/shell/shell_state.h"
#include "platform/gui/help.h"

using namespace winsys;

namespace {

constexpr int kTextIndent = 4;
constexpr int kIconGap = 4;
constexpr int kMeasureCharacters = 70;

// The account-kind icons, loaded once from the library they came from.
struct AccountIcons {
    // The resource handle the cached icons were loaded from; a different handle in the shell makes
    // accountIcon() empty the cache.
    HINSTANCE library = nullptr;
    // Indexed directly by account kind, 1 to 3, so slot 0 stays null.
    std::array<HICON, 4> icons{};
};

AccountIcons& accountIcons() {
    return programPart<AccountIcons>();
}

HICON accountIcon(int kind) {
    static constexpr const char* kNames[] = {nullptr, "CHECK_ICON", "CC_ICON", "CASH_ICON"};
    if (kind < 1 || kind > 3)
        return nullptr;
    AccountIcons& cache = accountIcons();
    // Handles from a previous resource library must not be reused, so a changed library clears the
    // slots first. Icons are then loaded again one at a time as they are asked for.
    if (cache.library != shell().resources) {
        for (HICON& icon : cache.icons) {
            if (icon)
                DestroyIcon(icon);
            icon = nullptr;
        }
        cache.library = shell().resources;
    }
    HICON& icon = cache.icons[static_cast<std::size_t>(kind)];
    if (!icon && cache.library)
        icon = LoadIcon(cache.library, kNames[kind]);
    return icon;
}

// Accepts 24 codes, the digits 1 to 9 and the letters A to O. Other codes have no resource to load
// and show an icon only if the budget already holds one.
bool isBuiltInCode(std::uint8_t code) {
    return (code >= '1' && code <= '9') || (code >= 'A' && code <= 'O');
}

// The text of line `index` of the list box or combo box that is being drawn.
std::string itemText(const DRAWITEMSTRUCT& item) {
    // List boxes and combo boxes use different messages for the same two requests, so the control
    // type picks the pair for both the length and the text.
    const bool combo = item.CtlType == ODT_COMBOBOX;
    const auto index = static_cast<WPARAM>(item.itemID);
    const LRESULT length =
        SendMessage(item.hwndItem, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
    // Both controls report an invalid index as a negative length; without this test it would be
    // turned into a huge buffer size.
    if (length < 0)
        return {};
    // The reported length leaves out the terminating null, hence the extra byte.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(item.hwndItem, combo ? CB_GETLBTEXT : LB_GETTEXT, index,
                reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

void fillWith(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

bool handleCommonMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                         const DialogTraits& traits) {
    switch (message) {
    case WM_SETCURSOR: {
        // Borders and the caption report other hit codes and are left to the default handling,
        // which shows the sizing arrows there.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != HTCLIENT)
            return false;
        auto over = reinterpret_cast<HWND>(wParam);
        if (over == dialog) {
            SetCursor(shell().arrowCursor ? shell().arrowCursor : LoadCursor(nullptr, IDC_ARROW));
            return true;
        }
        const int id = GetDlgCtrlID(over);
        // The parent test keeps a control nested in another child window from getting the hand
        // merely because its id matches a listed button.
        for (int button : traits.buttons)
            if (button == id && GetParent(over) == dialog) {
                SetCursor(shell().handCursor ? shell().handCursor
                                             : LoadCursor(shell().resources, "HAND"));
                return true;
            }
        return false;
    }
    case WM_MEASUREITEM:
        // Other owner-drawn types, such as buttons, carry no record text and are left unanswered.
        if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            item && (item->CtlType == ODT_LISTBOX || item->CtlType == ODT_COMBOBOX)) {
            measureRecordLine(dialog, *item);
            return true;
        }
        return false;
    case WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            item && (item->CtlType == ODT_LISTBOX || item->CtlType == ODT_COMBOBOX)) {
            drawRecordLine(*item);
            return true;
        }
        return false;
    case kContextHelpRequest:
        // A strip without help (the toolbar, the status line) leaves F1 to the frame.
        if (traits.helpContext == 0 && traits.controlHelp.empty())
            return false;
        showContextHelp(dialog, reinterpret_cast<HWND>(wParam), traits);
        return true;
    default:
        return false;
    }
}

HWND helpOwner(HWND dialog) {
    return frame().window ? frame().window : dialog;
}

void showDialogHelp(HWND dialog, int context) {
    WinHelp(helpOwner(dialog), kHelpFile, HELP_CONTEXT, static_cast<std::uintptr_t>(context));
}

void showContextHelp(HWND dialog, HWND control, const DialogTraits& traits) {
    // Compares window handles, not ids, so a control inside another window cannot match by its
    // number alone. A null control, or one without a pair, falls through to the dialog's own page.
    if (control)
        for (const help_contexts::Pair& pair : traits.controlHelp)
            if (control == GetDlgItem(dialog, pair.id)) {
                WinHelp(helpOwner(dialog), kHelpFile, HELP_CONTEXTPOPUP,
                        static_cast<std::uintptr_t>(pair.context));
                return;
            }
    showDialogHelp(dialog, traits.helpContext);
}

void refuse(HWND dialog, int message, int control) {
    showMessage(message, MB_OK | MB_ICONSTOP);
    if (HWND target = GetDlgItem(dialog, control))
        SetFocus(target);
}

// The copy count includes the terminating null: a limit of 7 needs an 8-byte buffer and a count of
// 8. An empty control gives an empty string.
std::string controlText(HWND dialog, int id, int limit) {
    std::vector<char> buffer(static_cast<std::size_t>(limit) + 1, '\0');
    GetDlgItemText(dialog, id, buffer.data(), limit + 1);
    return buffer.data();
}

void showControl(HWND dialog, int id, bool show) {
    if (HWND control = GetDlgItem(dialog, id))
        ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void enableControl(HWND dialog, int id, bool enable) {
    if (HWND control = GetDlgItem(dialog, id))
        EnableWindow(control, enable ? TRUE : FALSE);
}

// The constructor and destructor calls form a pair, so the cursor is restored on early returns and
// exceptions as well.
WaitCursor::WaitCursor() {
    prompts().setWaitCursor(true);
}

WaitCursor::~WaitCursor() {
    prompts().setWaitCursor(false);
}

// The colour marker is outermost and has to go first, or the icon marker would not be at the end.
// "Checking @1 #R" becomes "Checking @1" in red, then "Checking" with kind '@' and code '1'. A '#'
// marker with a letter other than R, G or B stays in the text, and the icon test then looks at
// that same unshortened end.
RecordLine splitRecordLine(const std::string& line) {
    RecordLine out;
    out.text = line;
    auto endsWithMarker = [&](char lead) {
        // A marker takes three characters: a space, the lead and one code character. The size test
        // comes first because the indexes would wrap around on shorter text.
        const std::size_t n = out.text.size();
        return n >= 3 && out.text[n - 3] == ' ' && out.text[n - 2] == lead;
    };
    if (endsWithMarker('#')) {
        static constexpr struct {
            char letter;
            COLORREF color;
        } kColors[] = {{'R', RGB(255, 0, 0)}, {'G', RGB(0, 255, 0)}, {'B', RGB(0, 0, 255)}};
        for (const auto& entry : kColors)
            if (out.text.back() == entry.letter) {
                out.colored = true;
                out.color = entry.color;
                out.text.resize(out.text.size() - 3);
                break;
            }
    }
    if (endsWithMarker('@') || endsWithMarker('&')) {
        out.iconKind = out.text[out.text.size() - 2];
        out.iconCode = out.text.back();
        out.text.resize(out.text.size() - 3);
    }
    return out;
}

HICON categoryIcon(std::uint8_t code) {
    // Zero means no icon, and the upper bound protects the array index below.
    if (code == 0 || code >= Budget::kIconCodes)
        return nullptr;
    // A reference into the budget's table, so an icon loaded here is stored for later calls. Code
    // 65, the letter A, loads "CATEGORY_ICON_A"; a failed load leaves the slot null and is tried
    // again next time.
    HICON& icon = budget().icons[code];
    if (!icon && isBuiltInCode(code) && shell().resources) {
        const std::string name = std::string("CATEGORY_ICON_") + static_cast<char>(code);
        icon = LoadIcon(shell().resources, name.c_str());
    }
    return icon;
}

HICON markerIcon(char iconKind, char iconCode) {
    // The code is a digit character: '2' minus '0' gives 2, the "CC_ICON" slot. A character
    // outside '1' to '3' yields null in accountIcon().
    if (iconKind == '@')
        return accountIcon(iconCode - '0');
    if (iconKind == '&')
        return categoryIcon(static_cast<std::uint8_t>(iconCode));
    return nullptr;
}

void measureRecordLine(HWND dialog, MEASUREITEMSTRUCT& item) {
    HDC hdc = GetDC(dialog);
    // Must be the same font drawRecordLine() selects, or the measured height would not fit the
    // drawn text. The old font goes back before the device context is released.
    HFONT old = SelectObject(hdc, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    TEXTMETRIC metrics;
    GetTextMetrics(hdc, &metrics);
    SelectObject(hdc, old);
    ReleaseDC(dialog, hdc);
    // Width is 70 times the widest character; at 14 pixels that is 980.
    item.itemWidth = static_cast<UINT>(kMeasureCharacters * metrics.tmMaxCharWidth);
    int height = metrics.tmHeight + metrics.tmExternalLeading;
    // The lines of these lists carry icon markers; a fixed-height list is measured once for all
    // of its lines, so the icon decides whenever icons are shown.
    if (options().showIcons)
        height = std::max(height, GetSystemMetrics(SM_CYICON));
    item.itemHeight = static_cast<UINT>(height);
}

void drawRecordLine(const DRAWITEMSTRUCT& item) {
    HDC hdc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Painting the whole background first erases the earlier selection and focus rectangle, so one
    // path serves all drawing requests.
    fillWith(hdc, item.rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(hdc, &item.rcItem);
    // An item id of -1 means the list is empty but has the focus; there is no text to fetch, so
    // the background and focus rectangle are enough.
    if (item.itemID == static_cast<UINT>(-1))
        return;

    RecordLine line = splitRecordLine(itemText(item));
    HFONT old = SelectObject(hdc, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    // A marker colour wins over the highlight text colour, so a coloured line keeps its colour
    // while selected.
    SetTextColor(hdc, line.colored
                          ? line.color
                          : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(hdc, TRANSPARENT);

    RECT textRect = item.rcItem;
    textRect.left += kTextIndent;
    if (line.iconKind && options().showIcons)
        if (HICON icon = markerIcon(line.iconKind, line.iconCode)) {
            const int size = GetSystemMetrics(SM_CXICON);
            // Centres the icon vertically: a 40-pixel line with a 32-pixel icon leaves 4 pixels
            // above it.
            const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - size) / 2;
            DrawIcon(hdc, item.rcItem.left, top, icon);
            // Replaces the plain indent: with a 32-pixel icon the text starts 36 pixels in.
            // Without an icon handle the 4-pixel indent stands.
            textRect.left = item.rcItem.left + size + kIconGap;
        }
    // DT_NOPREFIX keeps an ampersand in a name visible; otherwise it would underline the next
    // character.
    DrawText(hdc, line.text.c_str(), static_cast<int>(line.text.size()), &textRect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old);
}
