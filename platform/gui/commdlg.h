#pragma once

#include <functional>

#include "platform/gui/dialog.h"

// The common open and save dialogs. The program's dialogs that add controls of their own
// (a template and a hook procedure) get them shown beside the file chooser, with the hook
// receiving WM_INITDIALOG, their commands and IDOK when the user accepts a file.
namespace winsys {

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

using LPOFNHOOKPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    // Pairs of description and pattern ("*.BGT", or several joined by ";"), each ended by a
    // NUL, the list by a second NUL.
    const char* lpstrFilter = nullptr;
    DWORD nFilterIndex = 0; // 1-based; receives the type chosen
    // In: the initial name or pattern (a path's folder is where the dialog opens); out: the
    // full path of the file chosen.
    char* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    char* lpstrFileTitle = nullptr; // receives the name without its folder (may be null)
    DWORD nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;              // where the name starts in lpstrFile
    WORD nFileExtension = 0;           // where the suffix starts, 0 when there is none
    const char* lpstrDefExt = nullptr; // added when the name typed has no suffix
    LPARAM lCustData = 0;              // given to the hook as WM_INITDIALOG's lParam
    LPOFNHOOKPROC lpfnHook = nullptr;
    const char* lpTemplateName = nullptr;
};

// TRUE when the user chose a file; FALSE when cancelled or when the chosen name does not fit
// lpstrFile.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// Tests (and tools without a screen) answer the file dialogs themselves: the chooser gets
// the request and the kind (true for save), fills lpstrFile and answers as the dialog would.
using FileChooser = std::function<BOOL(OPENFILENAME& ofn, bool save)>;
// Replaces the chooser (null: the real dialogs); returns the previous one.
FileChooser installFileChooser(FileChooser chooser);

} // namespace winsys
