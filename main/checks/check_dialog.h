#pragma once

#include "main/document/check_layout.h"
#include "platform/gui/dialog.h"

// The cheque layout dialog "VARNOLT_DEFINE_CHECK" (the program's own template) and the area
// dialog "VARNOLT_DEFINE_CHECK_AREA".

namespace check_ids {
inline constexpr int kSample = 3;
inline constexpr int kWidth = 4;
inline constexpr int kHeight = 5;
inline constexpr int kAreaList = 6;
inline constexpr int kUnitText = 7;
inline constexpr int kAreaWidth = 8;
inline constexpr int kAreaHeight = 9;
inline constexpr int kAreaLeft = 10;
inline constexpr int kAreaTop = 11;
inline constexpr int kEditArea = 103;
inline constexpr int kTestPrint = 114;
} // namespace check_ids

namespace check_area_ids {
inline constexpr int kWidth = 3;
inline constexpr int kHeight = 4;
inline constexpr int kLeft = 5;
inline constexpr int kTop = 6;
inline constexpr int kUnitText = 7;
} // namespace check_area_ids

// The names the area list shows, area 0 to 4.
const char* checkAreaName(int index);

// The sample cheque tells the dialog which area was clicked: wParam the area, lParam the mouse
// message (a press or a double click).
inline constexpr winsys::UINT kCheckAreaClicked = winsys::WM_USER + 2;

// The layout dialog's parameter: the account's name (the caption names it) and the layout to
// edit, which is changed only on OK.
struct CheckDialogRequest {
    const char* name = "";
    CheckLayout* layout = nullptr;
};
// 1 when OK stored the layout, 0 on Cancel.
winsys::BOOL CHECKDIALOGPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                             winsys::LPARAM lParam);

struct CheckAreaRequest {
    const char* name = "";
    CheckLayout* layout = nullptr;
    int index = 0;
};
// 1 when OK stored the area's four values, 0 on Cancel.
winsys::BOOL CHECKAREADIALOGPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                                 winsys::LPARAM lParam);

// The layout and area dialogs open last, if any.
winsys::HWND newestCheckLayoutDialog();
winsys::HWND newestCheckAreaDialog();

// Opens the layout dialog over `owner` for the account named `name`; 1 when `layout` was
// changed.
int editCheckLayout(winsys::HWND owner, const char* name, CheckLayout& layout);
