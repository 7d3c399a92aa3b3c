/*
 * Turns calls on control wrappers into dialog messages and API calls. Most go through the dialog's
 * window and the control's identifier; scroll bars use the control's own handle. BoxCtl writes
 * each shared operation once and asks the concrete class for the message number. ScrollBarCtl
 * keeps copies of range and position, from which GotScroll works out the next position.
 * ODButtonCtl paints itself with a brush and pens that all its instances share until Cleanup.
 */
#include "classlib/framework/controls.h"

#include <algorithm>

using namespace winsys;

// ---- WinDlgCtl ----

WinDlgCtl::WinDlgCtl(WinDialog* dialog_, int id_)
    : id(static_cast<std::int16_t>(id_)), dialog(dialog_) {
    hwnd = GetDlgItem(dialogWindow(), id_);
    // The style is read once; later changes to the control do not show here.
    controlStyle = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

LRESULT WinDlgCtl::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessage(dialogWindow(), id, message, wParam, lParam);
}

// ---- BoxCtl ----

namespace {

// Widening through a signed type keeps -1 as all ones, which the boxes read as "no line":
// SetCurSel(-1) clears the selection and FindString(-1, ...) searches from the first line.
WPARAM indexArg(int index) {
    return static_cast<WPARAM>(static_cast<std::intptr_t>(index));
}
LPARAM textArg(const char* text) {
    return reinterpret_cast<LPARAM>(text);
}

} // namespace

// The box's own answer is returned here and in the calls below, so a failure arrives as a negative
// code such as LB_ERR.
LRESULT BoxCtl::AddString(const char* text) {
    return Send(msgAddString(), 0, textArg(text));
}
// Later lines move up by one, so indexes kept from before the call no longer fit.
LRESULT BoxCtl::DeleteString(int index) {
    return Send(msgDeleteString(), indexArg(index), 0);
}
LRESULT BoxCtl::Dir(UINT attributes, const char* pattern) {
    return Send(msgDir(), attributes, textArg(pattern));
}
// Matches the beginning of a line, starting after `start` and wrapping round to the top.
LRESULT BoxCtl::FindString(int start, const char* text) {
    return Send(msgFindString(), indexArg(start), textArg(text));
}
LRESULT BoxCtl::GetCount() {
    return Send(msgGetCount(), 0, 0);
}
LRESULT BoxCtl::GetCurSel() {
    return Send(msgGetCurSel(), 0, 0);
}
LRESULT BoxCtl::GetItemData(int index) {
    return Send(msgGetItemData(), indexArg(index), 0);
}
LRESULT BoxCtl::GetText(int index, char* buffer) {
    return Send(msgGetText(), indexArg(index), reinterpret_cast<LPARAM>(buffer));
}
LRESULT BoxCtl::GetTextLen(int index) {
    return Send(msgGetTextLen(), indexArg(index), 0);
}
LRESULT BoxCtl::Reset() {
    return Send(msgReset(), 0, 0);
}
LRESULT BoxCtl::SelectString(int start, const char* text) {
    return Send(msgSelectString(), indexArg(start), textArg(text));
}
LRESULT BoxCtl::SetCurSel(int index) {
    return Send(msgSetCurSel(), indexArg(index), 0);
}
LRESULT BoxCtl::SetItemData(int index, LONG_PTR value) {
    return Send(msgSetItemData(), indexArg(index), value);
}

// ---- ListBox ----

LRESULT ListBox::GetSelCount() {
    // Meant for multiple-selection boxes; a single-selection box answers LB_ERR.
    return Send(LB_GETSELCOUNT, 0, 0);
}
LRESULT ListBox::GetSelValue(int index) {
    return Send(LB_GETSEL, indexArg(index), 0);
}
// An index of -1 applies the flag to every line.
LRESULT ListBox::SetSel(int flag, int index) {
    return Send(LB_SETSEL, static_cast<WPARAM>(flag), index);
}
LRESULT ListBox::SelectAll() {
    auto count = static_cast<WORD>(GetCount());
    // Both ends of the range travel in one LPARAM, first line in the low word and last in the high
    // word, hence the 16-bit count.
    return Send(LB_SELITEMRANGE, 1, MAKELPARAM(0, count));
}

// ---- Edit fields ----

namespace {

int getText(HWND dialog, int id, char* buffer, int size) {
    return GetDlgItemText(dialog, id, buffer, size);
}

// A result of 0 may be a real zero or text that is no number; only `translated` tells them apart.
int getNumber(HWND dialog, int id, BOOL* translated) {
    return static_cast<int>(GetDlgItemInt(dialog, id, translated, TRUE));
}

// The cast keeps the bits and isSigned decides how they read: -1 shows as "-1" when TRUE and as
// 4294967295 when FALSE.
void setNumber(HWND dialog, int id, int value, BOOL isSigned) {
    SetDlgItemInt(dialog, id, static_cast<UINT>(value), isSigned);
}

} // namespace

int ComboBox::GetItem(char* buffer, int size) {
    return getText(dialogWindow(), id, buffer, size);
}
int ComboBox::GetItem(BOOL* translated) {
    return getNumber(dialogWindow(), id, translated);
}
void ComboBox::SetItem(const char* text) {
    SetDlgItemText(dialogWindow(), id, text);
}
void ComboBox::SetItem(int value, BOOL isSigned) {
    setNumber(dialogWindow(), id, value, isSigned);
}
// Limits what the user can type; text set by the program is not cut.
LRESULT ComboBox::Limit(int n) {
    return Send(CB_LIMITTEXT, static_cast<WPARAM>(n), 0);
}

int EditControl::GetItem(char* buffer, int size) {
    return getText(dialogWindow(), id, buffer, size);
}
int EditControl::GetItem(BOOL* translated) {
    return getNumber(dialogWindow(), id, translated);
}
void EditControl::SetItem(const char* text) {
    SetDlgItemText(dialogWindow(), id, text);
}
void EditControl::SetItem(int value, BOOL isSigned) {
    setNumber(dialogWindow(), id, value, isSigned);
}
LRESULT EditControl::Limit(int n) {
    return Send(EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
}

void StaticCtl::SetItemData(const char* text) {
    SetDlgItemText(dialogWindow(), id, text);
}

// ---- Buttons ----

UINT ButtonCtl::Checked() {
    // A three-state button can also answer 2 (indeterminate), so non-zero does not always mean
    // checked.
    return IsDlgButtonChecked(dialogWindow(), id);
}

void BoxButtonCtl::Check(UINT state) {
    CheckDlgButton(dialogWindow(), id, state);
}

// The group is the identifier range from first to last, so its buttons need consecutive
// identifiers.
RadioButtonCtl::RadioButtonCtl(WinDialog* dialog_, int id_, int first_, int last_)
    : ButtonCtl(dialog_, id_), first(static_cast<std::int16_t>(first_)),
      last(static_cast<std::int16_t>(last_)) {}

void RadioButtonCtl::Check() {
    CheckRadioButton(dialogWindow(), first, last, id);
}

// ---- Scroll bars ----

int ScrollBarCtl::GetPos() {
    // Also refreshes the copy that GotScroll starts from.
    position = static_cast<std::int16_t>(GetScrollPos(hwnd, SB_CTL));
    return position;
}

void ScrollBarCtl::SetPos(int pos, BOOL redraw) {
    position = static_cast<std::int16_t>(pos);
    SetScrollPos(hwnd, SB_CTL, pos, redraw);
}

// Either pointer may be null. Callers receive the full values, while the fields keep 16 bits.
void ScrollBarCtl::GetRange(int* min, int* max) {
    int low = 0;
    int high = 0;
    GetScrollRange(hwnd, SB_CTL, &low, &high);
    minimum = static_cast<std::int16_t>(low);
    maximum = static_cast<std::int16_t>(high);
    if (min)
        *min = low;
    if (max)
        *max = high;
}

void ScrollBarCtl::SetRange(int min, int max, BOOL redraw) {
    minimum = static_cast<std::int16_t>(min);
    maximum = static_cast<std::int16_t>(max);
    SetScrollRange(hwnd, SB_CTL, min, max, redraw);
}

int ScrollBarCtl::GotScroll(WPARAM code, LPARAM lParam) {
    int pos = position;
    switch (code) {
    // A line up stops at 0, and never leaves the range the bar shows.
    case SB_LINEUP:
        if (pos != 0 && pos > minimum)
            --pos;
        break;
    case SB_LINEDOWN:
        if (pos < maximum)
            ++pos;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The new position is the low word of lParam, read as signed: 0xFFFB means -5.
        pos = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        break;
    case SB_TOP:
        pos = minimum;
        break;
    case SB_BOTTOM:
        pos = maximum;
        break;
    default:
        break;
    }
    // Codes without a case, page moves among them, arrive here with the position unchanged.
    SetPos(pos, TRUE);
    return pos;
}

// ---- Owner-drawn bitmap buttons ----

HBRUSH ODButtonCtl::hButtonFaceBrush = nullptr;
HPEN ODButtonCtl::hBorderPen = nullptr;
HPEN ODButtonCtl::hShadowPen = nullptr;
HPEN ODButtonCtl::hHighlightPen = nullptr;

ODButtonCtl::ODButtonCtl(WinDialog* dialog_, int id_, const char* bitmapName, HINSTANCE library)
    : WinDlgCtl(dialog_, id_) {
    // A failed load leaves bitmap null, and Draw then returns 0.
    bitmap = LoadBitmap(library, bitmapName);
}

ODButtonCtl::~ODButtonCtl() {
    // The context goes first, because a bitmap cannot be deleted while it is selected into one.
    if (memoryDC)
        DeleteDC(memoryDC);
    if (bitmap)
        DeleteObject(bitmap);
}

// Resetting each handle to null lets a later Draw create the objects again.
void ODButtonCtl::Cleanup() {
    for (HGDIOBJ* object :
         {reinterpret_cast<HGDIOBJ*>(&hButtonFaceBrush), reinterpret_cast<HGDIOBJ*>(&hBorderPen),
          reinterpret_cast<HGDIOBJ*>(&hShadowPen), reinterpret_cast<HGDIOBJ*>(&hHighlightPen)}) {
        if (*object)
            DeleteObject(*object);
        *object = nullptr;
    }
}

int ODButtonCtl::Draw(const DRAWITEMSTRUCT* drawItem) {
    if (!drawItem || static_cast<int>(drawItem->CtlID) != id)
        return 0;
    HDC hdc = drawItem->hDC;
    // The memory context is kept between draws with the bitmap selected. When setup fails it is
    // set back to null, so the next draw tries again.
    if (!memoryDC) {
        memoryDC = CreateCompatibleDC(hdc);
        if (!memoryDC)
            return 0;
        if (!bitmap || !SelectObject(memoryDC, bitmap)) {
            DeleteDC(memoryDC);
            memoryDC = nullptr;
            return 0;
        }
    }
    // Created on first use, so the system colours of that moment stay in use until Cleanup.
    if (!hButtonFaceBrush)
        hButtonFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    if (!hBorderPen)
        hBorderPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    if (!hShadowPen)
        hShadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    if (!hHighlightPen)
        hHighlightPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));

    // A button's item rectangle starts at 0,0, so right and bottom serve as width and height.
    const RECT& r = drawItem->rcItem;
    int w = r.right;
    int h = r.bottom;
    HBRUSH oldBrush = SelectObject(hdc, hButtonFaceBrush);
    HPEN oldPen = SelectObject(hdc, hBorderPen);
    Rectangle(hdc, 0, 0, w, h);
    SelectObject(hdc, hShadowPen);
    MoveToEx(hdc, 1, h - 2, nullptr);
    // For a button 30 wide the picture takes 25 columns: 2 to 26 when raised, leaving 27 and 28
    // for the shadow and 29 for the border.
    int targetWidth = r.right - r.left - 5;
    int targetHeight = r.bottom - r.top - 5;
    int at = 2;
    if (drawItem->itemState & ODS_SELECTED) {
        // Pressed: shadow along the left and top only, with the picture shifted one unit right and
        // down.
        LineTo(hdc, 1, 1);
        LineTo(hdc, w - 1, 1);
        at = 3;
    } else {
        // Raised: two shadow lines at the bottom and right, then a highlight at the left and top.
        // LineTo leaves out its end point, so each line stops one short.
        LineTo(hdc, w - 2, h - 2);
        LineTo(hdc, w - 2, 0);
        MoveToEx(hdc, 2, h - 3, nullptr);
        LineTo(hdc, w - 3, h - 3);
        LineTo(hdc, w - 3, 1);
        SelectObject(hdc, hHighlightPen);
        MoveToEx(hdc, 1, h - 3, nullptr);
        LineTo(hdc, 1, 1);
        LineTo(hdc, w - 2, 1);
    }
    BITMAP info;
    GetObject(bitmap, sizeof info, &info);
    // A disabled picture is drawn embossed and grey: erasing it against the button face, as
    // the old displays did, leaves a black square on today's full-colour pictures.
    if (drawItem->itemState & ODS_DISABLED)
        DrawDisabledPicture(hdc, at, at, targetWidth, targetHeight, memoryDC);
    else
        StretchBlt(hdc, at, at, targetWidth, targetHeight, memoryDC, 0, 0, info.bmWidth,
                   info.bmHeight, SRCCOPY);
    // The shared pen and brush must leave the context, or Cleanup could not delete them.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    return 1;
}
