#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "main/document/transaction.h"
#include "platform/gui/dialog.h"

// The note block the transaction dialog hands to the note dialog: the text being worked on
// until the transaction is accepted.
struct TransactionNote {
    char text[Transaction::kMaxNote + 1] = {};
};

// Controls and menu commands of "VARNOLT_NOTE" and its menu "VARNOLT_NOTE_MENU".
namespace note_ids {
inline constexpr int kText = 3;
inline constexpr int kMenuCancel = 4;
inline constexpr int kMenuExit = 5;
inline constexpr int kUndo = 6;
inline constexpr int kCut = 7;
inline constexpr int kCopy = 8;
inline constexpr int kPaste = 9;
inline constexpr int kImport = 10;
} // namespace note_ids

// The note text of an imported file: its first Transaction::kMaxNote bytes, up to a NUL.
std::string noteTextFromBytes(std::span<const unsigned char> bytes);

// Opens "VARNOLT_NOTE" on `note`; 1 for OK (the text is in the block), 0 for Cancel.
int openNoteDialog(winsys::HWND owner, TransactionNote& note);

winsys::BOOL NOTEPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                      winsys::LPARAM lParam);

// The note dialog open last (tests drive the modal dialog through it).
winsys::HWND newestNoteDialog();
