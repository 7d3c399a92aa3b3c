#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "classlib/framework/dialog.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gdi.h"
#include "resources/help/help_contexts.h"

// What every dialog procedure of the program shares: the cursor over its background and its
// push buttons, owner-drawn record lines with their icon and colour markers, and context help
// for F1 and the Help button.

using help_contexts::kHelpFile;
// The program's F1 message filter posts this to the dialog that has the focus, with the
// focused control's handle as the word parameter.
inline constexpr winsys::UINT kContextHelpRequest = winsys::WM_USER + 1;
inline constexpr int kHelpButton = 998;

// What a dialog tells the shared handling about itself.
struct DialogTraits {
    // The dialog's help topic: its Help button, and F1 anywhere without a topic of its own.
    int helpContext = 0;
    // The push buttons over which the pointer becomes the hand.
    std::span<const int> buttons;
    // Controls with their own pop-up topic.
    std::span<const help_contexts::Pair> controlHelp;
};

// Handles WM_SETCURSOR, WM_MEASUREITEM, WM_DRAWITEM and the context-help request for a dialog
// procedure; true when the message was one of them (the procedure then answers TRUE).
bool handleCommonMessage(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                         winsys::LPARAM lParam, const DialogTraits& traits);

// The window that owns the program's message boxes and help: the frame, or the dialog itself
// when there is no frame.
winsys::HWND helpOwner(winsys::HWND dialog);
// The dialog's help page (HELP_CONTEXT).
void showDialogHelp(winsys::HWND dialog, int context);
// F1: the pop-up topic of `control` when the dialog lists one for it, else the dialog's page.
void showContextHelp(winsys::HWND dialog, winsys::HWND control, const DialogTraits& traits);

// A validation failure: the stop box with message `message`, then the focus on `control`.
void refuse(winsys::HWND dialog, int message, int control);

// The text of a control, at most `limit` characters.
std::string controlText(winsys::HWND dialog, int id, int limit);
void showControl(winsys::HWND dialog, int id, bool show);
void enableControl(winsys::HWND dialog, int id, bool enable);

// The wait cursor for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A record line taken apart: the text to show, the colour marker's colour and the icon marker.
struct RecordLine {
    std::string text;
    bool colored = false;
    winsys::COLORREF color = 0;
    // '@' (account kind) or '&' (category icon code); 0 without an icon marker.
    char iconKind = 0;
    char iconCode = 0;
};
// Cuts the colour marker (" #R", " #G", " #B") and then the icon marker (" @n", " &c") off
// the end of a list line.
RecordLine splitRecordLine(const std::string& line);
// The icon an icon marker names: an account-kind icon for '@', the budget's icon of that code
// for '&'; null when there is none.
winsys::HICON markerIcon(char iconKind, char iconCode);
// The category icon of `code` (built-in ones are loaded from the resources on first use).
winsys::HICON categoryIcon(std::uint8_t code);

// WM_MEASUREITEM and WM_DRAWITEM of the owner-drawn record lists.
void measureRecordLine(winsys::HWND dialog, winsys::MEASUREITEMSTRUCT& item);
void drawRecordLine(const winsys::DRAWITEMSTRUCT& item);
