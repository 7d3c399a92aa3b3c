#pragma once

#include <cstdint>

#include "platform/core/types.h"

// Drawing: device contexts and the drawing objects selected into them, with the Windows
// names and values the program's code is written against. A device context draws on a
// window, a memory bitmap or a printer; the Qt part puts each over a QPainter.
//
// Coordinates passed to the drawing calls are logical units of the context's mapping mode
// and are turned into device pixels by the context (text is never mirrored or rotated by a
// mapping whose y axis points up, as on Windows). Handles that are null or already deleted
// are refused with a failure result, never dereferenced.
namespace winsys {

using COLORREF = DWORD;

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

// GDI object handles. The kinds convert to HGDIOBJ so that SelectObject and DeleteObject
// take any of them, while an HPEN never passes for an HBRUSH.
struct HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
using HGDIOBJ = HGDIOBJ__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;

using HDC = struct HDC__*;
using HICON = struct HICON__*;

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// The font description in the layout Windows gave it (16-bit fields, 50 bytes), because
// report settings and charts keep it byte for byte.
inline constexpr int LF_FACESIZE = 32;
struct LOGFONT {
    std::int16_t lfHeight = 0; // < 0: character height, > 0: cell height, 0: default
    std::int16_t lfWidth = 0;  // average character width, 0: matched to the height
    std::int16_t lfEscapement = 0;
    std::int16_t lfOrientation = 0;
    std::int16_t lfWeight = 0; // 0 default, 400 normal, 700 bold
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONT) == 50, "LOGFONT keeps the 50-byte Windows layout");

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmFirstChar = 0;
    BYTE tmLastChar = 0;
    BYTE tmDefaultChar = 0;
    BYTE tmBreakChar = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
    int tmOverhang = 0;
    int tmDigitizedAspectX = 0;
    int tmDigitizedAspectY = 0;
};

struct LOGBRUSH {
    UINT lbStyle = 0;
    COLORREF lbColor = 0;
    int lbHatch = 0;
};

struct BITMAP {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    BYTE bmPlanes = 0;
    BYTE bmBitsPixel = 0;
    void* bmBits = nullptr;
};

// Font weights and pitch.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;

// Brush styles and hatches.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

// System colours (GetSysColor; a window class background is the colour index + 1).
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment (SetTextAlign).
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// Raster operations for BitBlt and StretchBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020;     // source
inline constexpr DWORD SRCERASE = 0x00440328;    // source AND NOT destination
inline constexpr DWORD ROP_DSPDXAX = 0x00E20746; // the brush where source bits are set, else
                                                 // the destination: a stencil

// GetDeviceCaps indices and technology values.
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4; // millimetres
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8; // pixels
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int DT_PLOTTER = 0;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_STRETCHBLT = 0x0800;

// Polygon region fill modes.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---- Device contexts ----

// A memory context compatible with `hdc` (or with the screen when null): it draws on the
// bitmap selected into it, 1 x 1 monochrome until one is.
HDC CreateCompatibleDC(HDC hdc);
// Deletes a context made by CreateCompatibleDC, CreateDC or CreateIC. The objects selected
// into it are left alone (their owner deletes them).
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// `saved` is a value SaveDC returned, or -1 for the last one saved.
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);

// ---- Objects ----

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HGDIOBJ GetStockObject(int object);

// Selecting returns the object of the same kind that was selected before (null on failure).
// A bitmap can be selected only into a memory context, and into one context at a time.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HPEN SelectObject(HDC hdc, HPEN pen);
HBRUSH SelectObject(HDC hdc, HBRUSH brush);
HFONT SelectObject(HDC hdc, HFONT font);
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap);
// Deleting a stock object does nothing; deleting an object that is selected into a context
// fails, as on Windows.
BOOL DeleteObject(HGDIOBJ object);
// Copies the object's description: LOGFONT for fonts, LOGBRUSH for brushes, BITMAP for
// bitmaps (bmBits null). Returns the number of bytes written, 0 on failure.
int GetObject(HGDIOBJ object, int size, void* out);

COLORREF GetSysColor(int index);

// ---- Attributes ----

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// ---- Mapping ----

int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// The extents take effect only in MM_ISOTROPIC and MM_ANISOTROPIC (in the isotropic mode
// the viewport is shrunk so that a logical unit is as long in x as in y). Each returns
// FALSE when the context is invalid or an extent is 0.
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetWindowExtEx(HDC hdc, SIZE* out);
BOOL GetViewportExtEx(HDC hdc, SIZE* out);
BOOL GetWindowOrgEx(HDC hdc, POINT* out);
BOOL GetViewportOrgEx(HDC hdc, POINT* out);
BOOL DPtoLP(HDC hdc, POINT* points, int count);
BOOL LPtoDP(HDC hdc, POINT* points, int count);

// ---- Text ----

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
// `rect` (may be null) is opaqued with the background colour (ETO_OPAQUE) and clips the
// text (ETO_CLIPPED). `dx` (may be null) gives the advance of each character.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx);
// Draws `text` (count -1: up to the NUL) formatted in `rect`; returns the height of the
// text. With DT_CALCRECT draws nothing and widens or heightens `rect` to fit.
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out);
// The width and height of the first `count` characters in logical units.
BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* out);

// ---- Lines and shapes (the pen outlines, the brush fills) ----

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// A wedge of the ellipse in the bounding rectangle, from the ray through (xStart, yStart) to
// the ray through (xEnd, yEnd), counter-clockwise as seen on the device. When both rays
// coincide the whole ellipse is drawn.
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
// Filled with the even-odd rule, as Windows' default fill mode does.
BOOL Polygon(HDC hdc, const POINT* points, int count);
// The rectangle with its right and bottom edge excluded, filled with the given brush whatever
// is selected.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// A dotted frame that inverts what is under it; drawing it twice takes it away.
void DrawFocusRect(HDC hdc, const RECT* rect);

// ---- Regions (in the coordinates they were made with) ----

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// A region holds the pixels whose centres it covers: the right and bottom edges of a
// rectangular region are outside it.
BOOL PtInRegion(HRGN region, int x, int y);
// Fills the region, taken in the context's logical coordinates.
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);

// ---- Bitmaps and icons ----

// Copies from a memory context's bitmap. SRCCOPY and SRCERASE work on every context,
// ROP_DSPDXAX on memory contexts, windows and printers; a printer's page counts as white
// where an operation reads the destination. The source is clipped to its bitmap and, for
// StretchBlt, scaled to the destination (mirrored when the widths or heights have opposite
// signs).
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);
// Draws the whole picture of a memory context, scaled to the destination, as a disabled
// control shows it: its dark strokes embossed in the button shadow colour over the button
// highlight colour, everything else left as the destination was.
BOOL DrawDisabledPicture(HDC dest, int x, int y, int width, int height, HDC src);

// Bitmaps and icons of a resource library, by name; null when it has none of that name. A
// bitmap's transparent parts take the button face colour.
HBITMAP LoadBitmap(HINSTANCE library, const char* name);
HICON LoadIcon(HINSTANCE library, const char* name);
// An icon from the pictures of an icon file, both with rows top row first and padded to 32
// bits: the AND mask (1 bit per pixel, 1 = transparent) and the colour bits (bitsPerPixel 1,
// 4 or 8 indexing `colorTable`, `colorCount` entries of blue, green, red, unused bytes;
// or 24 or 32 with blue, green, red(, alpha) bytes). The caller guarantees the buffers hold
// that many rows; indexes beyond the table are black. Null for sizes outside 1 to 256.
HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel,
                 const BYTE* andBits, const BYTE* xorBits, const BYTE* colorTable = nullptr,
                 int colorCount = 0);
BOOL DestroyIcon(HICON icon);
// Draws the icon at its own size in device pixels at (x, y).
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// Draws the icon scaled into width x height logical units.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height);

} // namespace winsys
