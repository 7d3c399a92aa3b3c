#pragma once

#include <functional>

#include "platform/gui/gdi.h"
#include "platform/gui/window.h"

// The common font dialog. Every installed face serves the screen and the printers alike, so
// the screen and printer font flags choose nothing here; heights in the LOGFONT are screen
// pixels (96 per inch), as the program computes point sizes from them.
namespace winsys {

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100; // underline, strike-out and colour
inline constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;

struct CHOOSEFONT {
    HWND hwndOwner = nullptr;
    HDC hDC = nullptr;            // the printer context for CF_PRINTERFONTS; not needed here
    LOGFONT* lpLogFont = nullptr; // in with CF_INITTOLOGFONTSTRUCT; out: the chosen font
    int iPointSize = 0;           // out: tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0; // in and out with CF_EFFECTS
};

// TRUE when the user chose a font; the LOGFONT, point size and colour are then filled.
BOOL ChooseFont(CHOOSEFONT* cf);

// Tests (and tools without a screen) answer the font dialog themselves.
using FontChooser = std::function<BOOL(CHOOSEFONT& cf)>;
// Replaces the chooser (null: the real dialog); returns the previous one.
FontChooser installFontChooser(FontChooser chooser);

} // namespace winsys
