/*
 * Draws a sample cheque that stretches with its window and lays five child windows over it as
 * clickable areas. Both the painting and the placing start from the same 600 x 275 units, so form
 * and areas stay aligned at any size. A press travels upwards by messages: the area sends its
 * index to the sample, and the sample sends it on to its own parent as kCheckAreaClicked. The
 * cursors are kept in the shared shell state.
 */
#include "main/checks/sample_check.h"

#include "main/checks/check_dialog.h"
#include "main/shell/shell_state.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gdi.h"

using namespace winsys;

namespace {

constexpr const char* kSampleClass = "VARNOLT:SampleCheck";
constexpr const char* kAreaClass = "VARNOLT:CheckArea";
// The area windows' ids: the area's index from here on.
constexpr int kFirstAreaId = 10;
// An area passes its press up to the sample: wParam the area, lParam the mouse message.
constexpr UINT kAreaPressed = WM_USER + 1;
// In the sample's units, not pixels: the mapping mode set in paintSample scales the font with the
// form.
constexpr int kTextHeight = 10;

// Where the areas lie on the sample, in its 600 x 275 units.
constexpr RECT kAreas[CheckLayout::kAreaCount] = {{350, 55, 430, 75},
                                                  {450, 55, 475, 75},
                                                  {130, 85, 445, 105},
                                                  {465, 85, 565, 105},
                                                  {75, 130, 455, 150}};

struct SampleText {
    int x;
    int y;
    const char* text;
};
constexpr SampleText kTexts[] = {{80, 30, "John Q. Public"},      {80, 40, "123 Main St."},
                                 {80, 50, "Anytown, XX  12345"},  {435, 60, "19"},
                                 {35, 90, "Pay to the Order Of"}, {455, 90, "$"},
                                 {460, 135, "Dollars"},           {35, 170, "Local Bank"},
                                 {35, 180, "456 Elm St."},        {35, 190, "Anytown, XX 12345"}};

// Each cursor is loaded at its first use and then kept in the shell state. The hand comes from the
// program's resources, the arrow from the system. A load that fails leaves the handle null, so the
// next call tries again.
HCURSOR cursor(bool hand) {
    ShellState& s = shell();
    if (hand) {
        if (!s.handCursor)
            s.handCursor = LoadCursor(s.resources, "HAND");
        return s.handCursor;
    }
    if (!s.arrowCursor)
        s.arrowCursor = LoadCursor(nullptr, IDC_ARROW);
    return s.arrowCursor;
}

// Scales the edges and takes the size from their difference, so that rounding cannot part an area
// from its scaled edges. In a client area 300 wide, the first area runs from 350 * 300 / 600 = 175
// to 430 * 300 / 600 = 215 and is 40 wide. Multiplying first matters: 350 / 600 alone would be 0.
void placeAreas(HWND sample) {
    RECT client;
    GetClientRect(sample, &client);
    for (int i = 0; i < CheckLayout::kAreaCount; ++i) {
        const RECT& r = kAreas[i];
        const int left = r.left * client.right / kSampleWidth;
        const int top = r.top * client.bottom / kSampleHeight;
        const int right = r.right * client.right / kSampleWidth;
        const int bottom = r.bottom * client.bottom / kSampleHeight;
        MoveWindow(GetDlgItem(sample, kFirstAreaId + i), left, top, right - left, bottom - top,
                   TRUE);
    }
}

// For a child window the menu parameter carries its id. placeAreas finds the window by that id,
// and CHECKAREAPROC turns it back into the area's index. The 1 x 1 size only lasts until
// placeAreas runs.
void createAreas(HWND sample) {
    for (int i = 0; i < CheckLayout::kAreaCount; ++i)
        CreateWindow(kAreaClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, sample,
                     reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kFirstAreaId + i)),
                     nullptr, nullptr);
    placeAreas(sample);
}

void paintSample(HWND sample) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(sample, &ps);
    RECT client;
    GetClientRect(sample, &client);
    // The anisotropic mode scales x and y independently, so the 600 x 275 units fill the client
    // area whatever its proportions, and all drawing below can use fixed coordinates.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, kSampleWidth, kSampleHeight, nullptr);
    SetViewportExtEx(hdc, client.right, client.bottom, nullptr);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Rectangle(hdc, 10, 10, 590, 265);
    LOGFONT description{};
    description.lfHeight = kTextHeight;
    HFONT font = CreateFontIndirect(&description);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    for (const SampleText& t : kTexts)
        TextOut(hdc, t.x, t.y, t.text, static_cast<int>(std::char_traits<char>::length(t.text)));
    // The signature line.
    MoveToEx(hdc, 320, 225, nullptr);
    LineTo(hdc, 570, 225);
    // The font must be out of the context before it is deleted. The pen and brush are stock
    // objects and need no deleting.
    SelectObject(hdc, oldFont);
    DeleteObject(font);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    EndPaint(sample, &ps);
}

void paintArea(HWND area) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(area, &ps);
    RECT client;
    GetClientRect(area, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    // The client rectangle's bottom lies just outside the window, so the last visible row is
    // bottom - 1.
    MoveToEx(hdc, 0, client.bottom - 1, nullptr);
    LineTo(hdc, client.right, client.bottom - 1);
    SelectObject(hdc, oldPen);
    EndPaint(area, &ps);
}

} // namespace

void registerCheckClasses() {
    WNDCLASS sample;
    // Without this style Windows sends no WM_LBUTTONDBLCLK. The area class, copied from this one,
    // needs it for its double clicks.
    sample.style = CS_DBLCLKS;
    sample.lpfnWndProc = CHECKDISPLAYPROC;
    sample.cbWndExtra = 4;
    sample.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    sample.lpszClassName = kSampleClass;
    RegisterClass(&sample);
    WNDCLASS area = sample;
    area.lpfnWndProc = CHECKAREAPROC;
    area.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    area.lpszClassName = kAreaClass;
    RegisterClass(&area);
}

LRESULT CHECKDISPLAYPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createAreas(hwnd);
        return 0;
    case WM_SIZE:
        placeAreas(hwnd);
        return 0;
    case WM_PAINT:
        paintSample(hwnd);
        return 0;
    // Returning TRUE ends the cursor handling, so DefWindowProc does not replace the cursor just
    // set.
    case WM_SETCURSOR:
        SetCursor(cursor(false));
        return TRUE;
    // wParam and lParam pass through unchanged, so the sample's parent learns both the area and
    // the kind of click.
    case kAreaPressed:
        SendMessage(GetParent(hwnd), kCheckAreaClicked, wParam, lParam);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CHECKAREAPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintArea(hwnd);
        return 0;
    case WM_SETCURSOR:
        SetCursor(cursor(true));
        return TRUE;
    // The message itself goes along so that the receiver can tell the two clicks apart. A double
    // click arrives as a WM_LBUTTONDOWN followed by a WM_LBUTTONDBLCLK, so both are reported. The
    // window with id 12 reports index 2.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SendMessage(GetParent(hwnd), kAreaPressed,
                    static_cast<WPARAM>(GetDlgCtrlID(hwnd) - kFirstAreaId),
                    static_cast<LPARAM>(message));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
