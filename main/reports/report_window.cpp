/*
 * Shows a report's items in an MDI child window and turns scrolling, keys and mouse events into
 * changes of the scroll position or the selection. Font metrics give the size of a cell, the
 * client size gives the number of cells in view, and from both come the scroll ranges; a change of
 * font or size has to pass through these steps in that order. Painting and hit testing both map
 * between pixels and cells with the same scroll position and top margin. The trends variant
 * differs only in the month it counts from.
 */
#include "main/reports/report_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/report_actions.h"
#include "main/reports/report_printing.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/font_dialog.h"
#include "platform/gui/messages.h"

using namespace winsys;

namespace {

// Given as x to open, this value leaves both position and size to the system.
constexpr int kSystemPlaced = -32768;
constexpr int kDefaultTenths = 100;

// Takes the complement of each channel, so red (255, 0, 0) becomes (0, 255, 255).
COLORREF inverted(COLORREF colour) {
    return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

// Falls back in steps: no frame gives the default face and size, and a frame font of height 0
// keeps its face but takes the default size.
const ReportFont* frameFont(const FrameWindow* frameWindow) {
    ReportFontCache& fonts = reportFonts();
    if (!frameWindow)
        return fonts.fromFace("", kDefaultTenths);
    const LOGFONT& font = frameWindow->screenFont();
    if (font.lfHeight == 0)
        return fonts.fromFace(font.lfFaceName, kDefaultTenths);
    return fonts.fromLogFont(font);
}

// Line height and average character width of `font` on the screen.
TEXTMETRIC screenMetrics(const ReportFont& font) {
    TEXTMETRIC metrics;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return metrics;
    HFONT previous = SelectObject(screen, font.handle);
    GetTextMetrics(screen, &metrics);
    // The old font goes back in before the context is released, so the cached font is no longer
    // selected anywhere.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return metrics;
}

} // namespace

// The settings are only borrowed until adoptSettings is called. Measuring here makes the cell
// sizes usable before the window has a handle, as open needs them to work out the window's size.
ReportWindow::ReportWindow(FrameWindow* frameWindow, const char* caption,
                           ReportParameters* settings, const ReportFont* font)
    : MdiChildWindow(frameWindow, kClassName, caption), settings_(settings),
      font_(font ? font : frameFont(frameWindow)) {
    measure();
}

ReportWindow::~ReportWindow() = default;

// From here on the window deletes the settings with itself. Call it once for a settings object:
// resetting the owner to the pointer it already holds would delete the object.
void ReportWindow::adoptSettings() {
    ownedSettings_.reset(settings_);
}

// Hands the settings back undeleted and forgets them, so a later setTitle no longer writes to
// them.
void ReportWindow::releaseSettings() {
    (void)ownedSettings_.release();
    settings_ = nullptr;
}

// The cast gives null for a window of another class, so callers can pass any child's handle and
// test the result.
ReportWindow* ReportWindow::fromHandle(HWND window) {
    if (!window)
        return nullptr;
    return dynamic_cast<ReportWindow*>(WinWindow::FromWindow(window));
}

void ReportWindow::measure() {
    metrics_ = screenMetrics(*font_);
    // Both sizes are at least 1 because the row and column calculations divide by them.
    lineHeight_ = std::max(1, metrics_.tmHeight + metrics_.tmExternalLeading);
    columnWidth_ = std::max(1, metrics_.tmAveCharWidth);
}

ItemMetrics ReportWindow::itemMetrics() const {
    return ItemMetrics{lineHeight_, columnWidth_, GetSystemMetrics(SM_CXICON),
                       GetSystemMetrics(SM_CYICON)};
}

// Only whole cells count: with a client height of 205, a margin of 5 and lines of 16, 200 / 16
// gives 12 rows.
void ReportWindow::updateVisible() {
    scroll_.visibleColumns = clientWidth_ / columnWidth_;
    scroll_.visibleRows = (clientHeight_ - topMargin_) / lineHeight_;
}

void ReportWindow::setScrollRanges() {
    // Setting a range can resize the client area, which comes back here through WM_SIZE.
    if (inScrollUpdate_)
        return;
    inScrollUpdate_ = true;
    scroll_.maxRow = items_.maxRow();
    scroll_.maxColumn = items_.maxColumn();
    // A scroll bar that comes or goes changes what fits: the ranges are set again until they
    // agree with the client area they leave.
    for (int pass = 0; pass < 3 && hwnd; ++pass) {
        // A resize during the calls below runs size(), which updates these counts while the nested
        // setScrollRanges returns at once. Comparing afterwards shows whether another pass is
        // needed; the limit of 3 ends it if the bars keep coming and going.
        const int rows = scroll_.visibleRows;
        const int columns = scroll_.visibleColumns;
        // verticalRange also pulls the position back into range, so it has to run before the
        // position is set.
        SetScrollRange(hwnd, SB_VERT, 0, scroll_.verticalRange(), TRUE);
        SetScrollPos(hwnd, SB_VERT, scroll_.vScroll, TRUE);
        SetScrollRange(hwnd, SB_HORZ, 0, scroll_.horizontalRange(), TRUE);
        SetScrollPos(hwnd, SB_HORZ, scroll_.hScroll, TRUE);
        if (rows == scroll_.visibleRows && columns == scroll_.visibleColumns)
            break;
    }
    inScrollUpdate_ = false;
}

bool ReportWindow::reserveItems(std::size_t capacity) {
    if (items_.reserved())
        return true;
    // An earlier failure has already been reported, so the message appears once.
    if (items_.allocationFailed())
        return false;
    if (!items_.reserve(capacity)) {
        MessageBeep(MB_ICONSTOP);
        // A report can be built before its window exists; the frame then owns the message.
        MessageBox(hwnd ? hwnd : ::frame().window, messages().text(msg::kInsufficientStorage),
                   messages().text(msg::kCaption), MB_ICONSTOP);
        return false;
    }
    return true;
}

void ReportWindow::clearItems() {
    items_.clear();
}

// Call this after the items have changed. Before the window is created it only notes the extents.
void ReportWindow::refreshView() {
    scroll_.maxRow = items_.maxRow();
    scroll_.maxColumn = items_.maxColumn();
    if (!hwnd)
        return;
    InvalidateRect(hwnd, nullptr, TRUE);
    setScrollRanges();
}

// Takes over the window: it passes to the frame's openChild, or is destroyed here when it has no
// frame, and the result is then null.
ReportWindow* ReportWindow::open(std::unique_ptr<ReportWindow> window, int x, int y) {
    FrameWindow* owner = window ? window->frame : nullptr;
    if (!owner)
        return nullptr;
    const ReportItems& items = window->items_;
    // The extents are set before the window exists, so the scroll state already matches the items
    // when it is created.
    window->scroll_.maxRow = items.maxRow();
    window->scroll_.maxColumn = items.maxColumn();
    const DWORD scrollBars = WS_VSCROLL | WS_HSCROLL;
    if (x == kSystemPlaced)
        return static_cast<ReportWindow*>(
            owner->openChild(std::move(window), kClassName, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, scrollBars));
    // Sized to hold the whole report plus frame and scroll bar; the height below adds the caption
    // too.
    int width = items.maxColumn() * window->columnWidth_ + 2 * GetSystemMetrics(SM_CXFRAME) +
                GetSystemMetrics(SM_CXVSCROLL);
    int height = items.maxRow() * window->lineHeight_ + 2 * GetSystemMetrics(SM_CYFRAME) +
                 GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYHSCROLL);
    RECT area{};
    GetClientRect(owner->mdiClient(), &area);
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    // Moves the window left before making it narrower: in an area 800 wide, a window 300 wide at x
    // 600 goes to 500, while one 900 wide goes to 0 and is cut to 800. The height is treated the
    // same way below.
    if (x + width > areaWidth) {
        x = areaWidth - width;
        if (x < 0) {
            x = 0;
            width = areaWidth;
        }
    }
    if (y + height > areaHeight) {
        y = areaHeight - height;
        if (y < 0) {
            y = 0;
            height = areaHeight;
        }
    }
    // Notes the position after it was fitted into the area, not the one asked for. Other kinds of
    // settings are left alone.
    if (auto* placed = dynamic_cast<TransactionReportParameters*>(window->settings_)) {
        placed->windowX = static_cast<std::int16_t>(x);
        placed->windowY = static_cast<std::int16_t>(y);
    }
    return static_cast<ReportWindow*>(
        owner->openChild(std::move(window), kClassName, x, y, width, height, scrollBars));
}

// The offset is ignored here; TrendsReportWindow overrides this to count months.
Date ReportWindow::referenceMonth(int) const {
    return today();
}

void ReportWindow::setTitle(const char* text) {
    MdiChildWindow::setTitle(text);
    // The settings carry the title too, so it stays with them when they are used again.
    if (settings_)
        settings_->setTitle(text);
}

void ReportWindow::size(int x, int y, int width, int height) {
    MdiChildWindow::size(x, y, width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    // The counts must be current before the ranges are worked out from them.
    updateVisible();
    setScrollRanges();
}

// The limits are inclusive, so the partly shown row below the last whole one counts as visible and
// is painted.
bool ReportWindow::itemVisible(const ReportItem& item) const {
    const int row = item.effectiveRow();
    return item.column + item.textLength() >= scroll_.hScroll &&
           item.column <= scroll_.hScroll + scroll_.visibleColumns && row >= scroll_.vScroll &&
           row <= scroll_.vScroll + scroll_.visibleRows;
}

void ReportWindow::paint() {
    PAINTSTRUCT ps;
    // Runs even when there is nothing to draw, because BeginPaint and EndPaint are what mark the
    // area as painted.
    HDC hdc = BeginPaint(hwnd, &ps);
    if (ps.rcPaint.bottom > topMargin_ && !items_.empty()) {
        // Rows here count from the top of the view, not of the report. With a margin of 20 and
        // lines of 16, a strip from 52 to 84 gives rows 2 to 4.
        const int first = std::max(0, ps.rcPaint.top - topMargin_) / lineHeight_;
        const int last = (ps.rcPaint.bottom - topMargin_) / lineHeight_;
        paintRows(hdc, first, last);
    }
    EndPaint(hwnd, &ps);
}

void ReportWindow::paintRows(HDC hdc, int first, int last) {
    HFONT previous = SelectObject(hdc, font_->handle);
    // Remembers the font in the context, so it is changed only where neighbouring items differ.
    HFONT selected = font_->handle;
    ReportFontCache& fonts = reportFonts();
    for (const ReportItem& item : items_.items()) {
        const int shownRow = item.effectiveRow() - scroll_.vScroll;
        // Generators add items in row order, so nothing further down is wanted.
        if (shownRow > last)
            break;
        if (shownRow < first || !itemVisible(item))
            continue;
        if (!item.isIcon()) {
            // A font chosen for the item takes the place of its style altogether.
            const ReportFont* font =
                item.itemFont ? item.itemFont : fonts.styled(*font_, item.style);
            if (font->handle != selected) {
                SelectObject(hdc, font->handle);
                selected = font->handle;
            }
        }
        paintItem(hdc, item);
    }
    // The cached fonts must not stay selected once painting ends.
    SelectObject(hdc, previous);
}

void ReportWindow::paintItem(HDC hdc, const ReportItem& item) {
    const int y = (item.effectiveRow() - scroll_.vScroll) * lineHeight_ + topMargin_;
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    if (item.isIcon()) {
        // An icon that starts left of the view is left out whole, unlike text, which is cut. The
        // second character is needed below as the icon's code.
        if (!options().showIcons || item.column < scroll_.hScroll || item.textLength() < 2)
            return;
        const int iconWidth = std::max(1, GetSystemMetrics(SM_CXICON));
        const int iconHeight = std::max(1, GetSystemMetrics(SM_CYICON));
        // Keeps the icon's proportions at the height of one line: 32 by 32 at a line height of 16
        // is drawn 16 wide.
        const int width = lineHeight_ * iconWidth / iconHeight;
        const int x = (item.column - scroll_.hScroll) * columnWidth_;
        HICON icon = markerIcon(item.text[0], item.text[1]);
        // The cell is filled first, so a chosen icon stands on the inverted window colour.
        HBRUSH brush = CreateSolidBrush(item.chosen ? inverted(background) : background);
        RECT cell{x, y, x + width, y + lineHeight_};
        FillRect(hdc, &cell, brush);
        DeleteObject(brush);
        if (icon)
            DrawIconEx(hdc, x, y, icon, width, lineHeight_);
        return;
    }
    const COLORREF colour = item.hasColour ? item.colour : GetSysColor(COLOR_WINDOWTEXT);
    // With an opaque background the text covers what was under it, and the background colour shows
    // the selection.
    SetBkMode(hdc, OPAQUE);
    if (item.chosen) {
        // A chosen item swaps roles: its own colour becomes the background and the text takes the
        // complement.
        SetBkColor(hdc, colour);
        SetTextColor(hdc, inverted(colour));
    } else {
        SetBkColor(hdc, background);
        SetTextColor(hdc, colour);
    }
    const char* text = item.text.c_str();
    int length = item.textLength();
    if (item.style.rightAligned) {
        SetTextAlign(hdc, TA_RIGHT);
        // The anchor is the right edge of the item's column: column 9 with the view at column 2
        // and a width of 8 gives x 64.
        TextOut(hdc, (item.column - scroll_.hScroll + 1) * columnWidth_, y, text, length);
        return;
    }
    SetTextAlign(hdc, TA_LEFT);
    int x = (item.column - scroll_.hScroll) * columnWidth_;
    if (item.column < scroll_.hScroll) {
        // Cut on the left: the characters before the first column shown are not drawn.
        const int skipped = std::min(length, scroll_.hScroll - item.column);
        // An item at column 3 with the view starting at column 5 loses 2 characters and is drawn
        // from x 0.
        text += skipped;
        length -= skipped;
        x = 0;
    }
    TextOut(hdc, x, y, text, length);
}

// Covers the full width of the window and all lines of a taller item. An index of -1 does nothing,
// so callers need not check for an empty selection.
void ReportWindow::repaintItem(int index) {
    const ReportItem* item = items_.at(index);
    if (!item || !hwnd)
        return;
    const int y = (item->effectiveRow() - scroll_.vScroll) * lineHeight_ + topMargin_;
    RECT row{0, y, clientWidth_, y + lineHeight_ * std::max(1, item->lineSpan)};
    InvalidateRect(hwnd, &row, TRUE);
}

void ReportWindow::afterScroll(bool moved, bool lineStep) {
    if (!hwnd)
        return;
    SetScrollPos(hwnd, SB_VERT, scroll_.vScroll, TRUE);
    SetScrollPos(hwnd, SB_HORZ, scroll_.hScroll, TRUE);
    // After a line step verticalScroll has already moved the pixels and marked the uncovered
    // strip, so a full repaint is left out.
    if (moved && !lineStep)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void ReportWindow::verticalScroll(WPARAM code, LPARAM lParam) {
    // The steps clamp themselves, so what really moved is found by comparing with this value.
    const int before = scroll_.vScroll;
    bool lineStep = false;
    switch (LOWORD(code)) {
    case SB_LINEUP:
        lineStep = true;
        scroll_.lineUp();
        break;
    case SB_LINEDOWN:
        lineStep = true;
        scroll_.lineDown();
        break;
    case SB_PAGEUP:
        scroll_.pageUp();
        break;
    case SB_PAGEDOWN:
        scroll_.pageDown();
        break;
    case SB_THUMBPOSITION:
        // The thumb position comes in the low word of lParam and is read as a signed 16-bit
        // number, so rows beyond 32,767 cannot be reached this way.
        scroll_.setRow(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        break;
    case SB_TOP:
        scroll_.top();
        break;
    case SB_BOTTOM:
        scroll_.bottom();
        break;
    default:
        // Other codes, such as SB_THUMBTRACK while the thumb is dragged, leave the view as it is.
        return;
    }
    const int moved = scroll_.vScroll - before;
    if (lineStep && moved != 0 && hwnd) {
        // One line: what is on the screen moves, and only the line uncovered is painted.
        RECT below{0, topMargin_, clientWidth_, clientHeight_};
        // Scrolling and clipping use the same rectangle, so the area above the top margin stays in
        // place.
        ScrollWindow(hwnd, 0, -moved * lineHeight_, &below, &below);
        // Moving down uncovers the last whole row and the partial one below it: with 12 rows of 16
        // and no margin, the strip runs from 176 to the bottom. Moving up uncovers just the first
        // row.
        const int firstPixel =
            moved > 0 ? topMargin_ + (scroll_.visibleRows - 1) * lineHeight_ : topMargin_;
        RECT uncovered{0, firstPixel, clientWidth_,
                       moved > 0 ? clientHeight_ : firstPixel + lineHeight_};
        InvalidateRect(hwnd, &uncovered, TRUE);
    }
    afterScroll(moved != 0, lineStep);
}

void ReportWindow::horizontalScroll(WPARAM code, LPARAM lParam) {
    const int before = scroll_.hScroll;
    switch (LOWORD(code)) {
    case SB_LINELEFT:
        scroll_.columnLeft();
        break;
    case SB_LINERIGHT:
        scroll_.columnRight();
        break;
    case SB_PAGELEFT:
        scroll_.pageLeft();
        break;
    case SB_PAGERIGHT:
        scroll_.pageRight();
        break;
    case SB_THUMBPOSITION:
        scroll_.setColumn(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        break;
    case SB_LEFT:
        scroll_.leftmost();
        break;
    case SB_RIGHT:
        scroll_.rightmost();
        break;
    default:
        return;
    }
    // Columns do not scroll by moving pixels: the whole client area is painted again.
    afterScroll(scroll_.hScroll != before, false);
}

// Scrolling keys change only the position; the common end of the method then updates the bars and
// repaints if it moved.
void ReportWindow::keyPressed(int key) {
    const int row = scroll_.vScroll;
    const int column = scroll_.hScroll;
    switch (key) {
    case VK_DOWN:
        scroll_.lineDown();
        break;
    case VK_UP:
        scroll_.lineUp();
        break;
    case VK_NEXT:
        scroll_.pageDown();
        break;
    case VK_PRIOR:
        scroll_.pageUp();
        break;
    case VK_HOME:
        scroll_.top();
        break;
    case VK_END:
        scroll_.bottom();
        break;
    case VK_LEFT:
        scroll_.columnLeft();
        break;
    case VK_RIGHT:
        scroll_.columnRight();
        break;
    case VK_TAB: {
        const auto& all = items_.items();
        // Tab goes to the item after the selected one while that is in view, and otherwise to the
        // first visible item. With none visible, next stays -1 and the selection is cleared.
        int next = items_.selected() + 1;
        if (items_.selected() < 0 || next >= static_cast<int>(all.size()) ||
            !itemVisible(all[static_cast<std::size_t>(next)])) {
            next = -1;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (itemVisible(all[i])) {
                    next = static_cast<int>(i);
                    break;
                }
            }
        }
        selectItem(next);
        break;
    }
    case VK_ESCAPE:
        selectItem(-1);
        break;
    case VK_RETURN: {
        const ReportItem* item = items_.at(items_.selected());
        // An item scrolled out of view does not react to Enter, though it stays selected.
        if (!item || !itemVisible(*item))
            break;
        // A negative state means the key is down: Shift with Enter opens the font dialog instead
        // of running the action.
        if (GetKeyState(VK_SHIFT) < 0) {
            chooseItemFont(items_.selected());
            break;
        }
        // Held at 0 or above, so an item that begins left of the view still gives a point inside
        // the window.
        const POINT at{
            std::max(0, (item->column - scroll_.hScroll) * columnWidth_),
            std::max(0, (item->effectiveRow() - scroll_.vScroll) * lineHeight_ + topMargin_)};
        runAction(items_.selected(), at);
        // Returns at once, as the action may have closed this window and the code below uses its
        // members.
        return;
    }
    default:
        return;
    }
    if (!hwnd)
        return;
    SetScrollPos(hwnd, SB_VERT, scroll_.vScroll, TRUE);
    if (row != scroll_.vScroll || column != scroll_.hScroll) {
        SetScrollPos(hwnd, SB_HORZ, scroll_.hScroll, TRUE);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void ReportWindow::selectItem(int index) {
    // Read before the change, because both the item losing the mark and the one gaining it need
    // repainting.
    const int old = items_.selected();
    if (!items_.select(index))
        return;
    repaintItem(old);
    repaintItem(items_.selected());
}

// Shared by Enter and the double-click; the point comes in relative to this window.
void ReportWindow::runAction(int index, POINT point) {
    const ReportItem* item = items_.at(index);
    if (!item)
        return;
    // Actions get the point in the frame's client area.
    const POINT inFrame{point.x + windowX, point.y + windowY};
    // The action may rebuild or close this window: it gets a copy of the item.
    const ReportItem copy = *item;
    runItemAction(copy, *this, inFrame);
}

// Answers true in two cases: a double-click that ran an action, and a cursor query over an item
// that has a record.
bool ReportWindow::mouseEvent(UINT message, POINT point) {
    const int column = point.x / columnWidth_ + scroll_.hScroll;
    // The reverse of the painting formula: with a margin of 20, lines of 16 and the view at row 5,
    // y 60 gives 40 / 16 + 5 = 7.
    const int row = (point.y - topMargin_) / lineHeight_ + scroll_.vScroll;
    const int hit = items_.hitTest(column, row);
    const ReportItem* item = items_.at(hit);
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (item)
            selectItem(hit);
        return false;
    case WM_LBUTTONDBLCLK:
        if (!item || !item->record)
            return false;
        runAction(hit, point);
        return true;
    case WM_RBUTTONDBLCLK:
        if (item)
            chooseItemFont(hit);
        return false;
    case WM_SETCURSOR:
        return item && item->record;
    default:
        return false;
    }
}

void ReportWindow::chooseItemFont(int index) {
    ReportItem* item = items_.at(index);
    if (!item || item->isIcon())
        return;
    ensurePrinter();
    // The dialog lists printer fonts as well as screen fonts (CF_BOTH), which takes a printer
    // context.
    HDC printer = createPrinterDC(printerState().name);
    ReportFontCache& fonts = reportFonts();
    // The dialog opens with the font the item is shown in now, whether chosen or derived from its
    // style.
    const ReportFont* current = item->itemFont ? item->itemFont : fonts.styled(*font_, item->style);
    LOGFONT chosen = current->logFont;
    CHOOSEFONT cf;
    cf.hwndOwner = hwnd;
    cf.hDC = printer;
    cf.lpLogFont = &chosen;
    cf.Flags = CF_BOTH | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = item->hasColour ? item->colour : GetSysColor(COLOR_WINDOWTEXT);
    const bool accepted = ChooseFont(&cf) != FALSE;
    if (printer)
        DeleteDC(printer);
    if (!accepted)
        return;
    // The dialog may have closed this item's window meanwhile; look the item up again.
    item = items_.at(index);
    if (!item)
        return;
    item->itemFont = fonts.fromLogFont(chosen);
    const TEXTMETRIC chosenMetrics = screenMetrics(*item->itemFont);
    const int height = chosenMetrics.tmHeight + chosenMetrics.tmExternalLeading;
    // Rounds up to whole window lines: a font 40 high over lines of 16 gives 55 / 16 = 3.
    item->lineSpan = std::max(1, (height + lineHeight_ - 1) / lineHeight_);
    item->hasColour = true;
    item->colour = cf.rgbColors;
    // The order matters: layOut uses the new lineSpan to move the later items and raise the last
    // row, which refreshView then takes over into the scroll ranges.
    items_.layOut();
    refreshView();
}

void ReportWindow::print() {
    printWindow(*this, printerState().name, shell().resources);
}

// Before the window is created, the frame stands in as owner for what is opened on its behalf.
HWND ReportWindow::windowHandle() const {
    if (hwnd)
        return hwnd;
    return frame ? frame->hwnd : nullptr;
}

void ReportWindow::print(HDC hdc, std::uint16_t* printing) {
    printReportItems(hdc, items_, *font_, printing);
}

void ReportWindow::prepareForRemoval() {
    // Dropping the items also drops the record pointers they hold.
    items_.clear();
}

void ReportWindow::copyToClipboard() {
    // The text is built first, so the clipboard is held open only for the transfer.
    const std::string text = clipboardText(items_);
    if (!OpenClipboard(hwnd))
        return;
    EmptyClipboard();
    // The extra byte is the terminating zero that CF_TEXT data must end with.
    SetClipboardData(CF_TEXT, text.c_str(), text.size() + 1);
    CloseClipboard();
}

// The cell size changes first, then the number of cells in view, then the ranges that depend on
// both.
void ReportWindow::setScreenFont(const LOGFONT& font) {
    font_ = reportFonts().fromLogFont(font);
    measure();
    updateVisible();
    if (hwnd)
        InvalidateRect(hwnd, nullptr, TRUE);
    setScrollRanges();
}

TrendsReportWindow::TrendsReportWindow(FrameWindow* frameWindow, const char* caption,
                                       ReportParameters* settings, const Date& start,
                                       const ReportFont* font)
    : ReportWindow(frameWindow, caption, settings, font), start_(start) {}

// Counts from the start date in the settings when there is one, otherwise from the date given at
// construction. A date that is not a calendar date is returned as it is, with no months added.
Date TrendsReportWindow::referenceMonth(int months) const {
    Date month = start_;
    if (ReportParameters* own = settings()) {
        if (const Date* first = own->startDate())
            month = *first;
    }
    if (!isCalendarDate(month))
        return month;
    // Going to the first day keeps the addition off days a month lacks: 31 January plus 1 month
    // gives 1 February.
    month.day = 1;
    month.add_mon(months);
    return month;
}
