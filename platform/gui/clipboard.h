#pragma once

#include <cstddef>
#include <string>

#include "platform/gui/window.h"

// The clipboard: plain text (CF_TEXT) and formats registered by name. The program's 8-bit
// text is exchanged with other programs as Unicode text; registered formats travel as bytes
// under their name, so that a copy in one running program can be pasted in another.
namespace winsys {

inline constexpr UINT CF_TEXT = 1;

// A format number for `name` (0xC000 and up), the same one for the same name (ignoring case).
UINT RegisterClipboardFormat(const char* name);
BOOL IsClipboardFormatAvailable(UINT format);

// Calls between OpenClipboard and CloseClipboard read and change the clipboard; only one
// window has it open at a time.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Puts a copy of the bytes on the clipboard (for CF_TEXT: text up to its first NUL).
BOOL SetClipboardData(UINT format, const void* data, std::size_t size);
// The bytes of the format (CF_TEXT: the text and a NUL); false when it is not there or the
// clipboard is not open.
bool GetClipboardData(UINT format, std::string& out);

} // namespace winsys
